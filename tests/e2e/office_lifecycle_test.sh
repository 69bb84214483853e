#!/usr/bin/env bash
# End to end: the offices "Passer à XL" starts end when the user is done with
# them, whatever order the user closes things in. Runs the real program and the
# real LibreOffice on an X server of its own, in French, and checks afterwards
# that no process of the office (launcher, office, watcher, the office that
# makes a profile template) and no profile folder is left, that the cache holds
# the profile templates alone, and that nothing of a workbook the user saved
# reaches them or the offices started later.
# Usage: office_lifecycle_test.sh path/to/scopelune path/to/closewindow [CASE...]
set -euo pipefail

program=$(readlink -f "$1")
closewindow=$(readlink -f "$2")
if [ ! -x /usr/lib/libreoffice/program/soffice.bin ]; then
    echo "SKIP: LibreOffice is not installed"
    exit 77
fi
if ! grep -qi '^fr_FR\.utf-\?8$' <<<"$(locale -a 2>/dev/null)"; then
    echo "SKIP: the fr_FR.UTF-8 locale is not installed"
    exit 77
fi
. "$(dirname "$0")/x11session.sh"
shift 2
cases=("$@")
# The user saves a workbook in the first office of all, whose end makes the
# template of a whole session.
[ ${#cases[@]} -gt 0 ] || cases=(saved-workbook calc-closebox-first calc-quit-first
    program-first-closebox program-first-quit closed-during-export)
# A cache folder of the test's own, where the templates are made afresh.
export XDG_CACHE_HOME="$work/cache"
templates="$XDG_CACHE_HOME/scopelune"
saved=

# Whatever a failed case left: the offices of the programs this test started,
# and their profiles.
started=()
profiles=()
end_offices() {
    if [ -n "$app_pid" ]; then kill -CONT "$app_pid" 2>/dev/null || true; fi
    for pid in $(office_processes "${started[@]:-none}") $(template_offices); do
        kill -9 "$pid" 2>/dev/null || true
    done
    for folder in "${profiles[@]:-}"; do
        case "$folder" in /tmp/scopelune-office-*) rm -rf "$folder" ;; esac
    done
    cleanup
}
trap end_offices EXIT

fail() { echo "FAIL ($case): $*" >&2; exit 1; }

# Every live process whose arguments name the UNO pipe of an office started by
# one of the given programs: the launcher, the office and the watcher.
office_processes() {
    local pattern
    pattern=$(printf 'scopelune-%s-|' "$@")
    grep -laE -- "--accept=pipe,name=(${pattern%|})" /proc/[0-9]*/cmdline 2>/dev/null |
        sed 's|^/proc/\([0-9]*\)/cmdline$|\1|' || true
}

# Every live office started on a profile in the cache folder: those that make
# its templates. (The bracket keeps grep from finding its own arguments.)
template_offices() {
    grep -laE -- "[-]env:UserInstallation=file://$templates/" /proc/[0-9]*/cmdline 2>/dev/null |
        sed 's|^/proc/\([0-9]*\)/cmdline$|\1|' || true
}

# The profile folder named in the office's arguments.
profile_of() {
    for pid in $(office_processes "$1"); do
        { tr '\0' '\n' <"/proc/$pid/cmdline"; } 2>/dev/null | sed -n 's|^-env:UserInstallation=file://||p'
        return
    done
}

window_named() { xdotool search --onlyvisible --name "$1" 2>/dev/null | head -n 1; }
found() { eval "$1=\$(window_named \"\$2\")"; [ -n "${!1}" ]; }

# Presses a key in a window, as the user does once it has the focus.
press() {
    xdotool windowfocus --sync "$1" 2>/dev/null || true
    xdotool key --clearmodifiers "$2"
}

# Answers "Ne pas enregistrer" in the office's question about the changes.
dont_save() {
    poll found question '^Enregistrer le document' || fail "the office asked nothing about saving"
    press "$question" alt+n
}

close_calc_with_box() {
    "$closewindow" "$calc"
    dont_save
}

quit_calc() {
    press "$calc" ctrl+q
    dont_save
}

# Saves the workbook under a name of its own through Calc's "Enregistrer sous".
save_workbook() {
    saved="releve-des-crateres-$$"
    press "$calc" ctrl+shift+s
    poll found dialog '^Enregistrer sous$' || fail "Calc's dialog to save did not appear"
    press "$dialog" ctrl+a
    xdotool type --delay 20 "$work/$saved.ods"
    xdotool key --clearmodifiers Return
    saved_there() { [ -f "$work/$saved.ods" ] && found calc "^$saved.ods - LibreOffice Calc\$"; }
    poll saved_there || fail "the workbook was not saved"
}

close_program() {
    "$closewindow" "$window"
    for _ in $(seq 200); do
        kill -0 "$app_pid" 2>/dev/null || break
        sleep 0.05
    done
    kill -0 "$app_pid" 2>/dev/null && fail "the program did not end when its window was closed"
    wait "$app_pid" || true
    app_pid=
}

# One measurement: a drag from the point by a few pixels.
measure_at() {
    xdotool mousemove "$1" "$2" mousedown 1 mousemove $(($1 + 3)) $(($2 + 4)) mouseup 1
}

# Whether the header "dia" shows in cell C1 of Calc's window: dark pixels where
# the sheet's third column meets its first row.
exported() {
    local geometry
    geometry=$(xdotool getwindowgeometry --shell "$calc" 2>/dev/null) || return 1
    eval "$geometry"
    import -window root "$work/calc.png" || return 1
    dark=$(convert "$work/calc.png" -crop "60x12+$((X + 222))+$((Y + 126))" +repage -threshold 50% \
        -format '%[fx:int(w*h*(1-mean))]' info:)
    [ "$dark" -gt 10 ]
}

nothing_left() {
    [ -z "$(office_processes "$app")" ] && [ ! -e "$profile" ] &&
        [ -z "$(template_offices)" ]
}

# The cache holds the two templates of offices with a display and nothing else,
# and nothing of the workbook the user saved.
check_templates() {
    local entries
    entries=$(ls "$templates" 2>/dev/null || true)
    # Here-strings, not pipes: grep -q may end before echo has written, which
    # pipefail would take for a failure.
    grep -qx 'office-profile-.*-first' <<<"$entries" || fail "no first template in the cache: $entries"
    grep -qx 'office-profile-.*-whole-shown' <<<"$entries" ||
        fail "no template of a whole session in the cache: $entries"
    [ "$(wc -l <<<"$entries")" -eq 2 ] || fail "more than the templates in the cache: $entries"
    if [ -n "$saved" ] && grep -rqF "$saved" "$templates"; then
        fail "the cache keeps the name of the user's workbook: $(grep -rlF "$saved" "$templates")"
    fi
}

run_case() {
    start_program
    app=$app_pid
    started+=("$app")
    if [ "$case" = closed-during-export ]; then
        # 199 measurements, so that the export lasts a while: 600 cells.
        for i in $(seq 0 198); do
            measure_at $((origin_x + 20 + (i % 20) * 30)) $((origin_y + 20 + (i / 20) * 40))
        done
    fi
    # "Passer à XL": Button2 at 10,436 of GroupBox1, which stands at 654,0.
    xdotool mousemove $((origin_x + 654 + 10 + 55)) $((origin_y + 436 + 12)) click 1
    if [ "$case" = closed-during-export ]; then
        for _ in $(seq 2000); do
            calc=$(window_named ' - LibreOffice Calc$') && [ -n "$calc" ] && break
        done
        [ -n "$calc" ] || fail "Calc did not appear"
        # Held between two cells, as a slow export would be, while the user
        # closes the workbook; the question about saving comes once a cell is in.
        kill -STOP "$app_pid"
        profile=$(profile_of "$app")
        profiles+=("$profile")
        "$closewindow" "$calc"
        calc_closed() {
            if found question '^Enregistrer le document'; then press "$question" alt+n; fi
            [ -z "$(window_named ' - LibreOffice Calc$')" ]
        }
        poll calc_closed || fail "Calc's window did not close"
        kill -CONT "$app_pid"
        # The export fails at the next cell and reports it.
        poll found report '^Scopelune$' || fail "the export did not report the closed workbook"
        press "$report" Return
        close_program
    else
        poll found calc ' - LibreOffice Calc$' || fail "Calc did not appear"
        # The user's locale is French, and so is the office.
        name=$(xdotool getwindowname "$calc")
        [ "$name" = "Sans nom 1 - LibreOffice Calc" ] || fail "the office is not in French: '$name'"
        profile=$(profile_of "$app")
        profiles+=("$profile")
        [ -d "$profile" ] || fail "no profile folder for the office"
        poll exported || fail "the table did not arrive in Calc"
        if [ -n "$saved" ] && grep -rqF "$saved" "$profile"; then
            fail "the office's profile has the name of the workbook saved earlier"
        fi
        case "$case" in
        saved-workbook)
            save_workbook
            # Saved: the office asks nothing on quitting.
            press "$calc" ctrl+q
            close_program
            ;;
        calc-*-first)
            if [ "$case" = calc-closebox-first ]; then close_calc_with_box; else quit_calc; fi
            close_program
            ;;
        program-first-*)
            close_program
            sleep 1
            # The user's workbook stays open after the program.
            [ -n "$(office_processes "$app")" ] || fail "the office ended with the program"
            [ -n "$(window_named ' - LibreOffice Calc$')" ] || fail "Calc's window went with the program"
            if [ "$case" = program-first-closebox ]; then close_calc_with_box; else quit_calc; fi
            ;;
        esac
    fi
    poll nothing_left || fail "left behind: processes $(office_processes "$app" | tr '\n' ' ')$(template_offices | tr '\n' ' ')$([ -e "$profile" ] && echo "and the profile $profile")"
    check_templates
    echo "ok: $case"
}

for case in "${cases[@]}"; do
    run_case
done
echo "PASS"
