# The program's file dialog as the end-to-end tests drive it; sourced after
# x11session.sh, once the program's window is up.

# The dialog bears Qt's default title; popups such as the completion list of
# the name box are windows of the program too.
dialogs() { xdotool search --onlyvisible --name '^Ouvrir$' 2>/dev/null; }
find_dialog() { dialog=$(dialogs | head -n1) && [ -n "$dialog" ]; }
dialog_gone() { ! dialogs | grep -qx "$dialog"; }

# Clicks "Ouvrir image", at 10,12 in the side panel at 654,0, and waits for the
# dialog, its file list drawn (white in its middle), so that it takes keys:
# sets `dialog`.
open_dialog() {
    xdotool mousemove $((origin_x + 654 + 10 + 55)) $((origin_y + 12 + 12)) click 1
    poll find_dialog || fail "the file dialog did not open"
    timeout 20 xdotool windowfocus --sync "$dialog" || fail "the file dialog did not take the focus"
    poll dialog_drawn || fail "the file dialog was never drawn"
}
dialog_drawn() {
    local width height
    import -window "$dialog" "$work/dialog-drawn.png" 2>/dev/null &&
        width=$(identify -format %w "$work/dialog-drawn.png") &&
        height=$(identify -format %h "$work/dialog-drawn.png") &&
        seen=$(pixel "$work/dialog-drawn.png" $((width * 45 / 100)) $((height * 60 / 100))) &&
        [ "$seen" = "255,255,255" ]
}

# Esc until the dialog has gone; the first may only close the completion list
# of the name box, and the dialog may take a while to go.
cancel_step() {
    dialog_gone && return
    timeout 20 xdotool windowfocus --sync "$dialog" key Escape 2>/dev/null
    wait_for 2 dialog_gone
}
cancel_dialog() { poll cancel_step || fail "the dialog was not cancelled"; }
