#!/usr/bin/env bash
# The window and the tray as a user meets them: the minimise button hides the
# window into the tray, the show/hide hotkey (Ctrl+Shift+G) brings it back and
# hides it again, and the tray icon's menu adds a typed URL with Quick Add.
source "$VANTRELIX_E2E_LIB" "$1"

start_app
visible() { [ "$(visible_windows_of "$E2E_DIR")" = "1" ]; }
hidden() { [ "$(visible_windows_of "$E2E_DIR")" = "0" ]; }
visible || fail "the window is not shown after the start"

# The frame's minimise button sits left of the maximise and close buttons.
window=$(xdotool search --name '^Vantrelix v1.3.5' | head -n 1)
info=$(xwininfo -id "$window")
X=$(awk '/Absolute upper-left X/ {print $4}' <<<"$info"); Y=$(awk '/Absolute upper-left Y/ {print $4}' <<<"$info")
WIDTH=$(awk '/Width:/ {print $2}' <<<"$info")
click $(( X + WIDTH - 48 )) $(( Y + 12 ))
wait_for 50 hidden || fail "minimising left the window on the screen"
echo "ok: minimising hides the window"
shot minimised_to_tray
# The tray icon is the last one in the taskbar of Wine's desktop, in the
# screen's bottom right corner.
read -r screen_w screen_h < <(xwininfo -root | awk '/Width:/ {w=$2} /Height:/ {h=$2} END {print w, h}')
shot_area tray_area "320x48+$(( screen_w - 320 ))+$(( screen_h - 48 ))"

xdotool key ctrl+shift+g
wait_for 50 visible || fail "the hotkey did not bring the window back"
echo "ok: the hotkey shows the window"
xdotool key ctrl+shift+g
wait_for 50 hidden || fail "the hotkey did not hide the window"
echo "ok: the hotkey hides the window"

xdotool mousemove $(( screen_w - 11 )) $(( screen_h - 11 )); sleep 0.3
xdotool click 3
# The menu is an unnamed window of ours that opens in the bottom right
# quarter; its second item, 17 pixels a line, is "Quick &Add URL...".
tray_menu_at() {
  xwininfo -root -tree | awk -v w="$screen_w" -v h="$screen_h" '
    /has no name/ && /vantrelix.exe/ {
      split($NF, p, "+"); if (p[2] > w / 2 && p[3] > h / 2) { print p[2], p[3]; exit }
    }'
}
menu_shown() { [ -n "$(tray_menu_at)" ]; }
wait_for 50 menu_shown || fail "a right click on the tray icon opened no menu"
echo "ok: the tray icon has a menu"
shot tray_menu
read -r menu_x menu_y < <(tray_menu_at)
click $(( menu_x + 40 )) $(( menu_y + 28 ))
prompt_open() { xdotool search --onlyvisible --name '^Quick Add URL$' >/dev/null; }
wait_for 50 prompt_open || fail "the tray menu's Quick Add did not ask for a URL"
echo "ok: the tray menu opens Quick Add"
# A click into the prompt's entry gives it the keyboard, however busy the
# machine is when the prompt comes up.
sleep 1
prompt=$(xdotool search --onlyvisible --name '^Quick Add URL$' | head -n 1)
info=$(xwininfo -id "$prompt")
PX=$(awk '/Absolute upper-left X/ {print $4}' <<<"$info"); PY=$(awk '/Absolute upper-left Y/ {print $4}' <<<"$info")
PW=$(awk '/Width:/ {print $2}' <<<"$info")
click $(( PX + PW / 2 )) $(( PY + 70 ))
# The click alone sometimes leaves X's keyboard focus on the window that
# held the tray menu, and the typed keys go nowhere.
xdotool windowfocus --sync "$prompt" 2>/dev/null || true
sleep 0.5
xdotool type --delay 20 'https://example.org/from-the-tray'
shot quick_add_prompt
xdotool key Return
stored() { [ "$(db "SELECT count(*) FROM urls WHERE url = 'https://example.org/from-the-tray';")" = "1" ]; }
wait_for 50 stored || fail "the URL typed into Quick Add was not stored: $(db 'SELECT url FROM urls;')"
echo "ok: Quick Add from the tray stores the URL"
hidden || fail "Quick Add brought the hidden window forward"
echo "ok: the window stays in the tray"
stop_app
