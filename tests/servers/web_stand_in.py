#!/usr/bin/python3
"""Local stand-in for the outside web: one plain HTTP and one HTTPS server on
127.0.0.1 serving the same paths (pages with titles, redirects, errors,
favicons and hostile replies; the QR service and the update endpoint of
qr_update_stand_in.py), and a port that refuses connections.

Usage: web_stand_in.py FOLDER
FOLDER holds the throw-away test CA (ca.pem, ca.key); the script has openssl
make the HTTPS server's certificate for 127.0.0.1 with it, and writes
FOLDER/ports (http https refused ftp) once the servers listen; the FTP
server is ftp_stand_in.py.
Requests are counted per path and per favicon domain; GET /_count?key=K
answers the count as text, so tests can assert how often a thing was asked.
"""
import collections
import http.server
import os
import socket
import ssl
import struct
import subprocess
import sys
import threading
import time
import urllib.parse
import zlib

import ftp_stand_in
import qr_update_stand_in

COUNTS = collections.Counter()
COUNT_LOCK = threading.Lock()


def png_16(rgb):
    """A 16 x 16 PNG of one colour."""
    row = b"\x00" + bytes(rgb) * 16
    raw = row * 16

    def chunk(kind, data):
        body = kind + data
        return struct.pack(">I", len(data)) + body + struct.pack(">I", zlib.crc32(body) & 0xFFFFFFFF)

    header = struct.pack(">IIBBBBB", 16, 16, 8, 2, 0, 0, 0)
    return b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", header) + chunk(b"IDAT", zlib.compress(raw)) + chunk(b"IEND", b"")


def ico_16(bgr):
    """A classic .ico: one 16 x 16 32-bit DIB with an all-opaque mask."""
    pixels = (bytes(bgr) + b"\xff") * 256
    mask = b"\x00" * (4 * 16)
    dib = struct.pack("<IiiHHIIiiII", 40, 16, 32, 1, 32, 0, len(pixels) + len(mask), 0, 0, 0, 0) + pixels + mask
    header = struct.pack("<HHH", 0, 1, 1)
    entry = struct.pack("<BBBBHHII", 16, 16, 0, 0, 1, 32, len(dib), 6 + 16)
    return header + entry + dib


PAGES = {
    "/title/utf8": ("text/html; charset=utf-8", "<html><head><title>Grüße aus Köln – café</title></head></html>".encode("utf-8")),
    "/title/latin1": ("text/html; charset=iso-8859-1", "<html><head><TITLE>Café Zürich</TITLE></head></html>".encode("latin-1")),
    "/title/entities": ("text/html", b"<title>\n  A &amp; B &lt;C&gt; &quot;D&quot; &#39;E&#39;&nbsp;F &amp;lt;\n</title>"),
    "/title/control": ("text/html", b"<title>Tab\there\x07bell\x1b[31m and\r\nbreak</title>"),
    "/title/none": ("text/html", b"<html><body>no title here</body></html>"),
    "/page": ("text/html", b"<html><head><title>Plain page</title></head></html>"),
}

FAVICONS = {
    "png.test": ("image/png", png_16((0x20, 0x90, 0xE0))),
    "ico.test": ("image/x-icon", ico_16((0x20, 0x20, 0xE0))),
    "broken.test": ("image/png", b"\x89PNG\r\n\x1a\n this is not an image at all"),
    # The stand-in's own two names, for pictures of the grid with icons.
    "127.0.0.1": ("image/png", png_16((0x20, 0x90, 0xE0))),
    "localhost": ("image/x-icon", ico_16((0x30, 0xA0, 0x30))),
}


def count(key):
    with COUNT_LOCK:
        COUNTS[key] += 1


class Handler(http.server.BaseHTTPRequestHandler):
    protocol_version = "HTTP/1.0"

    def log_message(self, *args):
        pass

    def reply(self, code, kind, body, extra=()):
        self.send_response(code)
        self.send_header("Content-Type", kind)
        self.send_header("Content-Length", str(len(body)))
        for name, value in extra:
            self.send_header(name, value)
        self.end_headers()
        self.wfile.write(body)

    def do_POST(self):
        length = int(self.headers.get("Content-Length", "0"))
        data = self.rfile.read(length)
        count("POST " + urllib.parse.urlsplit(self.path).path)
        if qr_update_stand_in.handle_post(self, urllib.parse.urlsplit(self.path).path, data):
            return
        self.reply(200, "text/plain", b"got " + str(len(data)).encode() + b" bytes: " + data[:64])

    def do_GET(self):
        parts = urllib.parse.urlsplit(self.path)
        query = urllib.parse.parse_qs(parts.query)
        path = parts.path
        if path == "/_counts":
            prefix = query.get("prefix", [""])[0]
            with COUNT_LOCK:
                hits = [v for k, v in COUNTS.items() if k.startswith(prefix)]
            text = "%d hosts, %d requests, at most %d per host" % (len(hits), sum(hits), max(hits or [0]))
            return self.reply(200, "text/plain", text.encode())
        if path == "/_count":
            with COUNT_LOCK:
                value = COUNTS[query.get("key", [""])[0]]
            return self.reply(200, "text/plain", str(value).encode())
        count(path)
        if qr_update_stand_in.handle_get(self, path, query):
            return
        if path in PAGES:
            kind, body = PAGES[path]
            return self.reply(200, kind, body)
        if path == "/agent":
            return self.reply(200, "text/plain", self.headers.get("User-Agent", "").encode())
        if path == "/redirect":
            return self.reply(301, "text/html", b"moved", [("Location", "/page")])
        if path == "/missing":
            return self.reply(404, "text/html", b"<title>Not here</title>")
        if path == "/broken":
            return self.reply(500, "text/html", b"<title>Server broke</title>")
        if path == "/slow":
            time.sleep(int(query.get("ms", ["500"])[0]) / 1000.0)
            return self.reply(200, "text/html", b"<title>Slow page</title>")
        if path == "/hang":
            time.sleep(60)
            return
        if path == "/s2/favicons":
            domain = query.get("domain", [""])[0]
            count("favicon:" + domain)
            # A host and its subdomains share an icon, so tests can ask for
            # "fresh" hosts that were never asked before.
            for known, (kind, body) in FAVICONS.items():
                if domain == known or domain.endswith("." + known):
                    return self.reply(200, kind, body)
            if domain.startswith("bench-"):
                return self.reply(200, "image/png", FAVICONS["png.test"][1])
            return self.reply(404, "text/html", b"no icon")
        if path.startswith("/hostile/"):
            return self.hostile(path[len("/hostile/"):])
        if path.startswith("/host/"):
            # Many distinct "hosts" for start-up benchmarks share this server.
            return self.reply(200, "text/html", b"<title>Page " + path[6:].encode() + b"</title>")
        self.reply(404, "text/html", b"unknown")

    def trickle_headers(self):
        """Headers a byte a second, for two minutes: each byte comes well
        inside any receive timeout, the headers never end."""
        line = b"HTTP/1.0 200 OK\r\nX-Slow: " + b"a" * 200
        try:
            for byte in line[:120]:
                self.wfile.write(bytes([byte]))
                self.wfile.flush()
                time.sleep(1)
        except (BrokenPipeError, ConnectionResetError, ssl.SSLError, OSError):
            pass

    def hostile(self, kind):
        if kind == "slow-headers":
            return self.trickle_headers()
        self.send_response(200)
        self.send_header("Content-Type", "text/html")
        if kind in ("huge", "pause-huge"):
            self.send_header("Content-Length", str(10 * 1024 ** 3))
        if kind in ("chunked", "pause-chunked"):
            self.send_header("Transfer-Encoding", "chunked")
        self.end_headers()
        try:
            if kind == "trickle":
                self.wfile.write(b"<title>")
                while True:
                    self.wfile.write(b"x")
                    self.wfile.flush()
                    time.sleep(0.2)
            elif kind in ("endless", "huge"):
                block = b"<p>more</p>" * 1000
                while True:
                    self.wfile.write(block)
            elif kind == "chunked":
                chunk = b"%x\r\n" % 11000 + b"<p>more</p>" * 1000 + b"\r\n"
                while True:
                    self.wfile.write(chunk)
            elif kind in ("pause-huge", "pause-chunked"):
                # Longer than the client's receive timeout (2 s), then the
                # declared 10 GiB or chunks for ever: a client that closes
                # after its read timed out must not read the rest first.
                chunked = kind == "pause-chunked"
                frame = (lambda data: b"%x\r\n" % len(data) + data + b"\r\n") if chunked else (lambda data: data)
                self.wfile.write(frame(b"<title>"))
                self.wfile.flush()
                time.sleep(3)
                block = frame(b"<p>more</p>" * 1000)
                while True:
                    self.wfile.write(block)
            elif kind == "binary":
                self.wfile.write(bytes(range(256)) * 400 + b"<title>\x00\x01bin\xff\xfe</title>")
        except (BrokenPipeError, ConnectionResetError, ssl.SSLError, OSError):
            pass


class Server(http.server.ThreadingHTTPServer):
    daemon_threads = True
    request_queue_size = 128


def make_server_certificate(folder):
    """A certificate for 127.0.0.1 signed by the test CA."""
    def run(*args):
        subprocess.run(["openssl", *args], cwd=folder, check=True, capture_output=True)

    with open(os.path.join(folder, "server.ext"), "w") as f:
        f.write("basicConstraints=CA:FALSE\nextendedKeyUsage=serverAuth\n"
                "subjectAltName=DNS:127.0.0.1,IP:127.0.0.1,DNS:localhost\n")
    run("req", "-newkey", "rsa:2048", "-nodes", "-subj", "/CN=127.0.0.1", "-keyout", "server.key", "-out", "server.csr")
    run("x509", "-req", "-in", "server.csr", "-CA", "ca.pem", "-CAkey", "ca.key", "-CAcreateserial", "-days", "2",
        "-extfile", "server.ext", "-out", "server.pem")


def main():
    folder = sys.argv[1]
    make_server_certificate(folder)
    plain = Server(("127.0.0.1", 0), Handler)
    secure = Server(("127.0.0.1", 0), Handler)
    context = ssl.SSLContext(ssl.PROTOCOL_TLS_SERVER)
    context.load_cert_chain(os.path.join(folder, "server.pem"), os.path.join(folder, "server.key"))
    secure.socket = context.wrap_socket(secure.socket, server_side=True)
    # A port that was free a moment ago and has no listener: connections to
    # it are refused.
    probe = socket.socket()
    probe.bind(("127.0.0.1", 0))
    refused = probe.getsockname()[1]
    probe.close()
    for server in (plain, secure):
        threading.Thread(target=server.serve_forever, daemon=True).start()
    ftp = ftp_stand_in.start()
    tmp = os.path.join(folder, "ports.tmp")
    with open(tmp, "w") as f:
        f.write("%d %d %d %d\n" % (plain.server_address[1], secure.server_address[1], refused, ftp))
    os.rename(tmp, os.path.join(folder, "ports"))
    threading.Event().wait()


if __name__ == "__main__":
    main()
