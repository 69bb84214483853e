#!/usr/bin/env bash
# End to end: the offices "Passer à XL" starts end when the user is done with
# them, whatever order the user closes things in. Runs the real program and the
# real LibreOffice on an X server of its own, in French, and checks afterwards
# that no process of the office (launcher, office, watcher and its guard, the
# offices that make the profile templates), no profile folder, no socket and
# nothing in the temporary folder is left, that the cache holds the profile
# templates alone, that nothing of a workbook the user saved reaches them or the
# offices started later, and that Calc's window opens at the same place and
# size whatever the cache holds. Also when the office, its watcher, its guard
# or all of them are killed, when every process gets SIGTERM at once as at the
# end of a session, when the office stops answering during the export, and
# when the watcher is killed while it makes a template: what a run leaves is
# gone 20 s after the program has ended, or, where nothing of the run was left
# alive, 30 s after the program is started again.
# The program runs with a temporary folder of the test's own, and whatever it
# started is found by that folder in its environment, and ended whatever the
# outcome.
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
# The last one empties the cache first, as the first export of all finds it.
[ ${#cases[@]} -gt 0 ] || cases=(saved-workbook calc-closebox-first calc-quit-first
    program-first-closebox program-first-quit closed-during-export watcher-killed-shown
    watcher-killed-hidden watcher-killed-after-close watcher-and-guard-killed everything-killed
    all-terminated office-stopped office-killed empty-cache watcher-killed-making-template)
# A cache folder of the test's own, where the templates are made afresh, and a
# temporary folder of the program's own.
export XDG_CACHE_HOME="$work/cache"
templates="$XDG_CACHE_HOME/scopelune"
runs="$templates/runs"
temporary="$work/tmp"
mkdir "$temporary"
# The session's runtime folder, as a desktop session has it; without it Qt
# makes one in the temporary folder.
runtime="$XDG_RUNTIME_DIR"
saved=
case=
first_geometry=

# Every live process started with a folder of the test's in its environment:
# the program and all it started (its offices have their temporary folders in
# their profiles, the template offices in the cache).
own_processes() {
    grep -lzsF "TMPDIR=$work/" /proc/[0-9]*/environ 2>/dev/null |
        sed 's|^/proc/\([0-9]*\)/environ$|\1|' || true
}

# Whatever a failed case left is ended, with the sockets its offices left.
sockets=
end_offices() {
    local status=$?
    if [ -n "${deadline_pid:-}" ]; then kill "$deadline_pid" 2>/dev/null || true; fi
    if [ -n "$app_pid" ]; then kill -CONT "$app_pid" 2>/dev/null || true; fi
    for _ in $(seq 300); do
        left=$(own_processes)
        [ -n "$left" ] || break
        kill -9 $left 2>/dev/null || true
        sleep 0.1
    done
    for socket in $sockets; do
        [ -S "$socket" ] && rm -f "$socket"
    done
    cleanup
    exit $status
}
trap end_offices EXIT

# What the test saw, for a failure.
show_state() {
    echo "  seen: processes of the test:" >&2
    for pid in $(own_processes); do
        echo "    $pid $(tr '\0' ' ' <"/proc/$pid/cmdline" 2>/dev/null | cut -c1-160)" >&2
    done
    echo "  windows: $(xdotool search --onlyvisible --name . 2>/dev/null |
        while read -r w; do printf "'%s' " "$(xdotool getwindowname "$w" 2>/dev/null)"; done)" >&2
    echo "  in the temporary folder: $(find "$temporary" -mindepth 1 -maxdepth 2 2>/dev/null | tr '\n' ' ')" >&2
    echo "  in the cache: $(ls "$templates" 2>/dev/null | tr '\n' ' ')" >&2
    echo "  runs: $(find "$runs" -mindepth 1 -maxdepth 2 2>/dev/null | tr '\n' ' ')" >&2
    echo "  sockets left: $(for s in $sockets; do [ -e "$s" ] && printf '%s ' "$s"; done)" >&2
    echo "  the program said: $(tail -n 20 "$work/out.txt" 2>/dev/null)" >&2
}
fail() {
    echo "FAIL (${case:-setup}): $*" >&2
    show_state
    exit 1
}

# Waits for a command to succeed until a deadline, in seconds (wait_limit, 90
# by default), that holds on a loaded machine whatever each try costs.
poll() {
    local deadline=$((SECONDS + ${wait_limit:-90}))
    until "$@"; do
        [ "$SECONDS" -lt "$deadline" ] || return 1
        sleep 0.1
    done
}

# The test's own deadline, short of the one of its runner, which would end it
# without its clean-up.
(
    sleep 1700 &
    sleeper=$!
    trap 'kill "$sleeper"; exit 0' TERM
    wait "$sleeper" && kill -TERM $$
) 2>/dev/null &
deadline_pid=$!
trap 'fail "the test ran past its deadline"' TERM

# Every live process whose arguments name the UNO pipe of an office started by
# one of the given programs: the launcher, the office and the watcher.
office_processes() {
    local pattern
    pattern=$(printf 'scopelune-%s-|' "$@")
    grep -laE -- "--accept=pipe,name=(${pattern%|})" /proc/[0-9]*/cmdline 2>/dev/null |
        sed 's|^/proc/\([0-9]*\)/cmdline$|\1|' || true
}

# The office's own process (soffice.bin) and its launcher (oosplash).
office_program_of() {
    for pid in $(office_processes "$1"); do
        [ "$(cat "/proc/$pid/comm" 2>/dev/null)" = "$2" ] && echo "$pid"
    done
    true
}
# The watcher: the launcher's parent.
watcher_of() {
    local launcher
    launcher=$(office_program_of "$1" oosplash | head -n 1)
    [ -n "$launcher" ] && ps -o ppid= -p "$launcher" | tr -d ' '
}
# The watcher's guard: its child that is no office.
guard_of() {
    local child
    for child in $(cat /proc/"$1"/task/*/children 2>/dev/null); do
        [ "$(cat "/proc/$child/comm" 2>/dev/null)" = officewatch ] && echo "$child"
    done
    true
}

# The paths of the sockets the process listens on, from the system's list.
sockets_of() {
    local inodes
    inodes=$(ls -l "/proc/$1/fd" 2>/dev/null | sed -n 's/.*socket:\[\([0-9]*\)\]$/\1/p' | tr '\n' ' ')
    awk -v list="$inodes" 'BEGIN { n = split(list, a); for (i = 1; i <= n; i++) want[a[i]] = 1 }
        NR > 1 && ($7 in want) && $8 ~ /^\// { print $8 }' /proc/net/unix | sort -u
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

program_ended() { ! kill -0 "$app_pid" 2>/dev/null; }
close_program() {
    "$closewindow" "$window"
    wait_limit=30 poll program_ended || fail "the program did not end when its window was closed"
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

# Calc's window as X has it: place and size.
calc_geometry() {
    xdotool getwindowgeometry --shell "$calc" | grep -E '^(X|Y|WIDTH|HEIGHT)=' | tr '\n' ' '
}

sockets_gone() {
    for socket in $case_sockets; do
        [ ! -e "$socket" ] || return 1
    done
}
temporary_empty() { [ -z "$(ls -A "$temporary")" ]; }

runs_empty() { [ -z "$(ls -A "$runs" 2>/dev/null)" ]; }
# The export's office and all it leaves are gone; the program may run on.
office_gone() {
    [ -z "$(office_processes "$app")" ] && [ ! -e "$profile" ] && sockets_gone && temporary_empty &&
        runs_empty
}
# The program and everything it started are gone.
nothing_left() {
    office_gone && [ -z "$(own_processes)" ]
}

# The cache holds the two templates of offices with a display and nothing else,
# and nothing of the workbook the user saved.
check_templates() {
    local entries
    entries=$(ls "$templates" 2>/dev/null | grep -vx runs || true)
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
    case_sockets=
    case "$case" in empty-cache | watcher-killed-making-template) rm -rf "$templates" ;; esac
    start_program env TMPDIR="$temporary" XDG_RUNTIME_DIR="$runtime" "$program"
    app=$app_pid
    if [ "$case" = closed-during-export ] || [ "$case" = office-stopped ]; then
        # 199 measurements, so that the export lasts a while: 600 cells.
        for i in $(seq 0 198); do
            measure_at $((origin_x + 20 + (i % 20) * 30)) $((origin_y + 20 + (i / 20) * 40))
        done
    fi
    # "Passer à XL": Button2 at 10,436 of GroupBox1, which stands at 654,0.
    xdotool mousemove $((origin_x + 654 + 10 + 55)) $((origin_y + 436 + 12)) click 1
    if [ "$case" = closed-during-export ]; then
        # Looked for without a pause, to catch the export under way.
        appear_by=$((SECONDS + 90))
        until calc=$(window_named ' - LibreOffice Calc$') && [ -n "$calc" ]; do
            [ "$SECONDS" -lt "$appear_by" ] || fail "Calc did not appear"
        done
        # Held between two cells, as a slow export would be, while the user
        # closes the workbook; the question about saving comes once a cell is in.
        kill -STOP "$app_pid"
        profile=$(profile_of "$app")
        "$closewindow" "$calc"
        ask_again_at=$((SECONDS + 5))
        calc_closed() {
            if found question '^Enregistrer le document'; then
                press "$question" alt+n
                return 1
            fi
            [ -z "$(window_named ' - LibreOffice Calc$')" ] && return 0
            # A request that came while the window was still being set up may go
            # unheard: asked again, as a user would click again.
            if [ "$SECONDS" -ge "$ask_again_at" ]; then
                "$closewindow" "$calc" || true
                ask_again_at=$((SECONDS + 5))
            fi
            return 1
        }
        poll calc_closed || fail "Calc's window did not close"
        kill -CONT "$app_pid"
        # The export fails at the next cell and reports it.
        poll found report '^Scopelune$' || fail "the export did not report the closed workbook"
        press "$report" Return
        close_program
    elif [ "$case" = office-stopped ]; then
        poll found calc ' - LibreOffice Calc$' || fail "Calc did not appear"
        profile=$(profile_of "$app")
        # The office stops answering while the cells arrive.
        office=$(office_program_of "$app" soffice.bin)
        kill -STOP "$office"
        # Each thread stops in its turn, after kill has returned.
        all_threads_stopped() {
            local task
            for task in /proc/"$office"/task/*; do
                [[ "$(sed 's/^.*) //' "$task/stat" 2>/dev/null)" == [Tt]* ]] || return 1
            done
        }
        poll all_threads_stopped || fail "the office did not stop"
        stopped_at=$SECONDS
        wait_limit=40 poll found report '^Scopelune$' ||
            fail "no report 40 s after the office stopped answering"
        echo "  reported $((SECONDS - stopped_at)) s after the office stopped"
        press "$report" Return
        close_program
    else
        poll found calc ' - LibreOffice Calc$' || fail "Calc did not appear"
        # The user's locale is French, and so is the office.
        name=$(xdotool getwindowname "$calc")
        [ "$name" = "Sans nom 1 - LibreOffice Calc" ] || fail "the office is not in French: '$name'"
        profile=$(profile_of "$app")
        [ -d "$profile" ] || fail "no profile folder for the office"
        office=$(office_program_of "$app" soffice.bin)
        case_sockets=$(sockets_of "$office")
        sockets="$sockets $case_sockets"
        [ -n "$case_sockets" ] || fail "the office $office listens on no socket"
        poll exported || fail "the table did not arrive in Calc"
        # The same window whatever the cache held: as the first export of all.
        geometry=$(calc_geometry)
        first_geometry=${first_geometry:-$geometry}
        [ "$geometry" = "$first_geometry" ] ||
            fail "Calc's window is at $geometry, at the first export at $first_geometry"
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
        calc-*-first | empty-cache)
            if [ "$case" = calc-quit-first ]; then quit_calc; else close_calc_with_box; fi
            close_program
            ;;
        watcher-killed-shown)
            watcher=$(watcher_of "$app")
            [ -n "$watcher" ] || fail "no watcher of the office was found"
            kill -9 "$watcher"
            # The user's workbook stays open without its watcher...
            sleep 3
            [ -n "$(office_processes "$app")" ] || fail "the office ended with its watcher"
            [ -n "$(window_named ' - LibreOffice Calc$')" ] || fail "Calc's window went with the watcher"
            # ... until the user closes it and the program lets go, as with its watcher.
            close_calc_with_box
            close_program
            ;;
        watcher-killed-hidden)
            # The office shows nothing once its workbook is closed; the program
            # still holds it, and its guard keeps it for the program.
            close_calc_with_box
            watcher=$(watcher_of "$app")
            [ -n "$watcher" ] || fail "no watcher of the office was found"
            kill -9 "$watcher"
            sleep 3
            [ -n "$(office_processes "$app")" ] || fail "the office ended while the program held it"
            close_program
            ;;
        office-killed)
            kill -9 "$office"
            poll office_gone || fail "the office left something once killed"
            close_program
            ;;
        watcher-killed-after-close)
            # Killed as the office begins to show nothing, which the guard finds.
            close_calc_with_box
            watcher=$(watcher_of "$app")
            [ -n "$watcher" ] || fail "no watcher of the office was found"
            kill -9 "$watcher"
            close_program
            ;;
        watcher-and-guard-killed)
            watcher=$(watcher_of "$app")
            guard=$(guard_of "$watcher")
            [ -n "$guard" ] || fail "no guard of the watcher $watcher was found"
            kill -9 "$guard" "$watcher"
            close_calc_with_box
            close_program
            ;;
        everything-killed)
            watcher=$(watcher_of "$app")
            guard=$(guard_of "$watcher")
            [ -n "$guard" ] || fail "no guard of the watcher $watcher was found"
            kill -9 "$guard" "$watcher" "$app_pid"
            wait "$app_pid" 2>/dev/null || true
            app_pid=
            close_calc_with_box
            # Nothing of the run is left to end the office: the next start does.
            start_program env TMPDIR="$temporary" XDG_RUNTIME_DIR="$runtime" "$program"
            wait_limit=30 poll office_gone || fail "the office and its run stay 30 s after a new start"
            close_program
            ;;
        all-terminated)
            # As at the end of a session: every process at once.
            kill -TERM $(own_processes)
            wait "$app_pid" 2>/dev/null || true
            app_pid=
            ;;
        watcher-killed-making-template)
            close_calc_with_box
            close_program
            making() {
                for pid in $(office_processes "$app"); do
                    grep -qaF -- '-template;urp' "/proc/$pid/cmdline" 2>/dev/null && return 0
                done
                return 1
            }
            poll making || fail "no office made the template of a whole session"
            watcher=$(pgrep -f "officewatch watch .*$(basename "$(dirname "$profile")")" | head -n 1)
            [ -n "$watcher" ] || fail "no watcher making the template was found"
            kill -9 "$watcher"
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
    # Nothing left within 20 s of the program's end, whatever the office does
    # next.
    wait_limit=20 poll nothing_left || fail "left behind 20 s after the program ended"
    if [ "$case" = watcher-killed-making-template ]; then
        # The first template only, and nothing of the one that was being made.
        entries=$(ls "$templates" | grep -vx runs)
        grep -qx 'office-profile-.*-first' <<<"$entries" && [ "$(wc -l <<<"$entries")" -eq 1 ] ||
            fail "the cache holds more than the first template: $entries"
    else
        check_templates
    fi
    echo "ok: $case"
}

for case in "${cases[@]}"; do
    run_case
done
echo "PASS"
