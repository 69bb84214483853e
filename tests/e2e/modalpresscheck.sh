# Message boxes that open while a button is held on the picture, whatever
# system the program is built for; sourced after x11session.sh, once the
# program's window is up. A box must answer the first click on its button, and
# the press must be over once it has gone: the next press on a marker asks for
# its deletion. check_boxes_during_presses CLASS LIMIT, CLASS the program's
# window class, LIMIT the number of markers a window makes.

# A point of the picture, in image coordinates, on the screen: pic lies inside
# the view box at 0,1 of the client area, within its 2-pixel sunken frame.
on_screen() { echo "$((origin_x + 2 + $1)) $((origin_y + 3 + $2))"; }

# The windows of the program but its main window, and their captions.
boxes() { xdotool search --onlyvisible --class "^$program_class\$" 2>/dev/null | grep -vx "$window"; }
caption_of() { xdotool getwindowname "$1" 2>/dev/null; }
# Sets `box` to the box captioned $1 once it shows.
box_captioned() {
    local shown
    for shown in $(boxes); do
        if [ "$(caption_of "$shown")" = "$1" ]; then
            box=$shown
            return 0
        fi
    done
    seen="boxes shown: $(for shown in $(boxes); do printf '[%s] ' "$(caption_of "$shown")"; done)"
    return 1
}
wait_for_box() { poll box_captioned "$1" || fail "$2"; }
box_gone() {
    seen="the box is still shown"
    ! boxes | grep -qx "$box"
}

# A measuring drag with the left button, in image coordinates.
measure() { echo "mousemove $(on_screen "$1" "$2") mousedown 1 mousemove $(on_screen "$3" "$4") mouseup 1"; }

marker_at() {
    shot "$work/markers.png"
    # shellcheck disable=SC2046
    seen=$(pixel "$work/markers.png" $(on_screen "$1" "$2"))
    [ "$seen" = "255,255,0" ]
}

# The only button of the box, found on its picture once it is painted: all
# there is in the box's lower half. Sets `button_x`, `button_y` on the screen.
find_only_button() {
    import -window "$box" "$work/box.png" 2>/dev/null || return 1
    local width height half found x y w h
    width=$(identify -format '%w' "$work/box.png")
    height=$(identify -format '%h' "$work/box.png")
    half=$((height / 2))
    found=$(convert "$work/box.png" -crop "x$((height - half))+0+$half" +repage \
        -fuzz 10% -trim -format '%w %h %X %Y' info: 2>/dev/null) || return 1
    read -r w h x y <<<"$found"
    seen="in the box's lower half: ${w}x${h}"
    # Neither a blank box nor one painted all over.
    [ "$w" -ge 20 ] && [ "$w" -lt $((width - 4)) ] && [ "$h" -ge 10 ] && [ "$h" -lt "$half" ] || return 1
    eval "$(xdotool getwindowgeometry --shell "$box")"
    button_x=$((X + x + w / 2))
    button_y=$((Y + half + y + h / 2))
}

# One click of the left button on it.
click_only_button() {
    poll find_only_button || fail "the box's button never showed"
    xdotool mousemove "$button_x" "$button_y" click 1
}

# Esc through the keyboard, once the box has the focus.
close_box() {
    timeout 20 xdotool windowfocus --sync "$box" key Escape || fail "the box took no key"
    poll box_gone || fail "Esc did not close the box"
}

check_boxes_during_presses() {
    program_class=$1
    local limit=$2
    poll painted || fail "the window was never painted: the picture area shows $seen"
    # shellcheck disable=SC2046
    xdotool $(measure 250 300 300 300) $(measure 350 300 400 300)
    poll marker_at 400 300 || fail "the second marker did not show: $seen"

    # The right-button notice, opened by a right click on the first point while
    # the left button, pressed away from it, is held; the left button is let go
    # while the notice shows.
    # shellcheck disable=SC2046
    xdotool mousemove $(on_screen 320 250) mousedown 1 mousemove $(on_screen 310 280) \
        mousemove $(on_screen 300 300) click 3
    wait_for_box "" "no right-button notice with an empty caption"
    xdotool mouseup 1
    click_only_button
    poll box_gone || fail "one click on OK did not close the right-button notice"
    # shellcheck disable=SC2046
    xdotool mousemove $(on_screen 400 300) click 1
    wait_for_box suppression "a click on marker 2 after the notice did not ask for its deletion"
    close_box

    # The other measurements up to the limit, on a grid of 20 columns clear of
    # the first two points and of the presses below, its rows as close as they
    # must be to stay above y = 430.
    local more=$((limit - 2)) commands=() i rows step
    rows=$(((more + 19) / 20))
    step=$((rows > 1 ? 410 / (rows - 1) : 45))
    [ "$step" -le 45 ] || step=45
    grid_x() { echo $((30 + 30 * ($1 % 20))); }
    grid_y() { echo $((20 + step * ($1 / 20))); }
    for ((i = 0; i < more; i++)); do
        # shellcheck disable=SC2207
        commands+=($(measure $(($(grid_x "$i") - 10)) "$(grid_y "$i")" "$(grid_x "$i")" "$(grid_y "$i")"))
    done
    xdotool "${commands[@]}"
    # shellcheck disable=SC2046
    poll marker_at $(grid_x $((more - 1))) $(grid_y $((more - 1))) || fail "the last marker did not show: $seen"
    boxes | grep -q . && fail "a box showed during the $more measurements"

    # The notice of the limit, opened by the release of the middle button of a
    # left and middle press; the left button is let go while the notice shows.
    # shellcheck disable=SC2046
    xdotool mousemove $(on_screen 150 460) mousedown 1 mousedown 2 mousemove $(on_screen 200 470) mouseup 2
    wait_for_box Scopelune "no notice of the limit"
    xdotool mouseup 1
    click_only_button
    poll box_gone || fail "one click on OK did not close the notice of the limit"
    # shellcheck disable=SC2046
    xdotool mousemove $(on_screen $(grid_x 45) $(grid_y 45)) click 3
    wait_for_box suppression "a right click on a marker after the notice of the limit did not ask for its deletion"
    close_box
    kill -0 "$app_pid" 2>/dev/null || fail "the program ended during the test: $(cat "$work/out.txt")"
}
