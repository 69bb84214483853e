# The end-to-end export on Windows, sourced after dragcheck.sh: with the
# recording spreadsheet (tests/handoff/windows/) registered in the wine prefix,
# check_export presses "Passer à XL" after check_drag, closes the window, and
# checks the server's record: the calls of one export of the header and the
# measured row, then the release of the workbook before the application at the
# end of the program; last it unregisters the server.
# The driver sets `winerun` and calls register_recording_server SERVER_DLL before
# it starts the program, which then finds its record through the environment.

windows_path() { printf 'Z:%s' "${1//\//\\}"; }

register_recording_server() {
    server_dll=$(windows_path "$(readlink -f "$1")")
    "$winerun" regsvr32 /s "$server_dll" || fail "regsvr32 could not register $1"
    record=$work/record.txt
    : >"$record"
    RECORDINGSPREADSHEET_RECORD=$(windows_path "$record")
    export RECORDINGSPREADSHEET_RECORD
}

# The record of the export of the drag of check_drag: released at 130,140 of
# the picture, 50 pixels long, written as DIAMETER ("50,0" with the French
# decimal comma); lookups with the French locale (1036).
# expected_record DIAMETER
expected_record() {
    local lookup=" (1 name, locale 1036)"
    cell() {
        printf 'application1 lookup cells%s\n' "$lookup"
        printf 'application1 invoke 4 kind 4 locale 0 [VT_BSTR "%s", VT_I4 %s, VT_I4 %s] named [-3]\n' "$3" "$2" "$1"
    }
    printf '%s\n' "application1 created" \
        "application1 lookup visible$lookup" \
        "application1 invoke 1 kind 4 locale 0 [VT_BOOL -1] named [-3]" \
        "application1 lookup Workbooks$lookup" \
        "application1 invoke 2 kind 3 locale 0 [] named [] result wanted" \
        "workbooks1 created" \
        "workbooks1 lookup Add$lookup" \
        "workbooks1 invoke 3 kind 3 locale 0 [] named [] result wanted" \
        "workbook1 created"
    cell 1 1 x
    cell 1 2 y
    cell 1 3 dia
    cell 2 1 130
    cell 2 2 140
    cell 2 3 "$1"
    printf '%s\n' "workbooks1 freed" "workbook1 freed" "application1 freed"
}

# check_export [DIAMETER]: the diameter as the table shows it, "50,0" unless given.
check_export() {
    local diameter=${1:-50,0}
    # Button2 at 10,436 of the side panel, itself at 654,0 of the client area.
    xdotool mousemove $((origin_x + 654 + 10 + 55)) $((origin_y + 436 + 12)) click 1
    last_cell="application1 invoke 4 kind 4 locale 0 [VT_BSTR \"$diameter\", VT_I4 3, VT_I4 2] named [-3]"
    exported() { grep -qxF "$last_cell" "$record"; }
    poll exported || fail "the export did not reach the spreadsheet; its record holds: $(cat "$record")"
    # For SCOPELUNE_E2E_KEEP: the window as the export left it.
    shot "$work/exported.png"

    xdotool key alt+F4
    ended() { ! kill -0 "$app_pid" 2>/dev/null; }
    poll ended || fail "the program did not end when its window was closed"
    app_pid=
    expected_record "$diameter" >"$work/expected.txt"
    diff -u "$work/expected.txt" "$record" >&2 || fail "the spreadsheet's record is not that of one export"

    "$winerun" --shared-server regsvr32 /u /s "$server_dll" ||
        fail "regsvr32 could not unregister the server"
    for classes in 'HKCU\Software\Classes' 'HKLM\Software\Classes'; do
        ! "$winerun" --shared-server reg query "$classes\Excel.Application" >/dev/null 2>&1 ||
            fail "\"Excel.Application\" is still registered in $classes"
    done
}
