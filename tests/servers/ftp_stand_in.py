"""A small FTP server for the validation tests: anonymous login, one file
(/file.txt), a 550 for anything else, active (PORT) and passive (PASV) data
connections. Just enough of RFC 959 for WinINet to open a URL."""
import socket
import socketserver
import threading

FILES = {"/file.txt": b"a file over ftp\r\n"}


class Handler(socketserver.StreamRequestHandler):
    def say(self, line):
        self.wfile.write(line.encode() + b"\r\n")
        self.wfile.flush()

    def open_data(self):
        if self.passive is not None:
            conn, _ = self.passive.accept()
            self.passive.close()
            self.passive = None
            return conn
        return socket.create_connection(self.port_address, timeout=5)

    def retrieve(self, path):
        if not path.startswith("/"):
            path = "/" + path
        if path not in FILES:
            return self.say("550 No such file")
        self.say("150 Opening data connection")
        with self.open_data() as data:
            data.sendall(FILES[path])
        self.say("226 Transfer complete")

    def handle(self):
        self.passive = None
        self.port_address = None
        self.say("220 Vantrelix test FTP")
        for raw in self.rfile:
            line = raw.decode("latin-1").strip()
            command, _, argument = line.partition(" ")
            command = command.upper()
            if command == "USER":
                self.say("331 Password please")
            elif command == "PASS":
                self.say("230 Logged in")
            elif command in ("TYPE", "MODE", "STRU", "NOOP"):
                self.say("200 OK")
            elif command == "PWD":
                self.say('257 "/" is the folder')
            elif command == "CWD":
                self.say("250 OK")
            elif command == "SYST":
                self.say("215 UNIX Type: L8")
            elif command == "PORT":
                parts = [int(p) for p in argument.split(",")]
                self.port_address = (".".join(map(str, parts[:4])), parts[4] * 256 + parts[5])
                self.say("200 PORT OK")
            elif command == "PASV":
                self.passive = socket.socket()
                self.passive.bind(("127.0.0.1", 0))
                self.passive.listen(1)
                port = self.passive.getsockname()[1]
                self.say("227 Entering Passive Mode (127,0,0,1,%d,%d)" % (port // 256, port % 256))
            elif command == "SIZE":
                path = argument if argument.startswith("/") else "/" + argument
                if path in FILES:
                    self.say("213 %d" % len(FILES[path]))
                else:
                    self.say("550 No such file")
            elif command == "RETR":
                self.retrieve(argument)
            elif command == "QUIT":
                self.say("221 Bye")
                return
            else:
                self.say("502 Not implemented")


class Server(socketserver.ThreadingTCPServer):
    daemon_threads = True
    allow_reuse_address = True


def start():
    """Starts the server on a free port of 127.0.0.1; returns the port."""
    server = Server(("127.0.0.1", 0), Handler)
    threading.Thread(target=server.serve_forever, daemon=True).start()
    return server.server_address[1]
