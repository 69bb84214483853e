# The drag that every end-to-end driver makes, whatever system the program is
# built for; sourced after x11session.sh, once the program's window is up.
# check_drag CLASS: the caption and the window class CLASS, the client area,
# then a drag across the picture with real X events, checked on a screenshot:
# the marker at the release point in the mark colour, the first row of the
# table filled, and the program still running.
check_drag() {
    # The caption exactly as the layout gives it, and the program's name as the window class.
    caption=$(xprop -id "$window" _NET_WM_NAME)
    [ "$caption" = '_NET_WM_NAME(UTF8_STRING) = "Mesures de longueurs"' ] || fail "caption: $caption"
    class=$(xprop -id "$window" WM_CLASS)
    [ "${class##*, }" = "\"$1\"" ] || fail "window class: $class"
    [ "$WIDTH" -eq 792 ] && [ "$HEIGHT" -eq 549 ] || fail "client area ${WIDTH}x${HEIGHT}, not 792x549"

    # pic lies inside the view box at 0,1 of the client area, within its 2-pixel sunken frame.
    pic_x=$((origin_x + 2))
    pic_y=$((origin_y + 1 + 2))
    # The first data row of the table: the grid at 669,78 of the client area, 2-pixel
    # frame, header row 24 pixels and its grid line; three columns in view.
    row_geometry="75x24+$((origin_x + 669 + 2))+$((origin_y + 78 + 2 + 25))"

    poll painted || fail "the window was never painted: the picture area shows $seen"
    convert "$work/before.png" -crop "$row_geometry" +repage "$work/row-before.png"

    press_x=$((pic_x + 100))
    press_y=$((pic_y + 100))
    release_x=$((pic_x + 130))
    release_y=$((pic_y + 140))
    xdotool mousemove "$press_x" "$press_y"
    xdotool mousedown 1
    for step in 1 2 3 4 5; do
        xdotool mousemove $((press_x + 6 * step)) $((press_y + 8 * step))
    done
    xdotool mouseup 1

    poll marker_shown || fail "no yellow marker at the release point; pixel is $seen"
    poll row_filled || fail "the first row of the table did not change: $seen, more than 20 expected"

    # The marker is the 3 x 3 dot centred on the release point: its corners are yellow too.
    for dx in -1 1; do
        for dy in -1 1; do
            [ "$(pixel "$work/after.png" $((release_x + dx)) $((release_y + dy)))" = "255,255,0" ] ||
                fail "the marker is not a 3 x 3 dot around the release point"
        done
    done
    kill -0 "$app_pid" 2>/dev/null || fail "the program ended during the test: $(cat "$work/out.txt")"
}

marker_shown() {
    shot "$work/after.png"
    seen=$(pixel "$work/after.png" "$release_x" "$release_y")
    [ "$seen" = "255,255,0" ]
}

row_filled() {
    shot "$work/after.png"
    convert "$work/after.png" -crop "$row_geometry" +repage "$work/row-after.png"
    changed=$(compare -metric AE "$work/row-before.png" "$work/row-after.png" null: 2>&1 || true)
    changed=${changed%% *}
    seen="$changed pixels of the row changed"
    [ "$changed" -gt 20 ]
}
