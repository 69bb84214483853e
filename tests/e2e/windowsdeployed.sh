# Shared start of the end-to-end tests of the deployed Windows program: its X
# session and the drag and export checks, a wine prefix of the test's own
# (wine's desktop belongs to the display it first met), and the program
# deployed as it is handed out, in $work/deploy. Sets build and winerun.
# Usage: . windowsdeployed.sh BUILD_DIR WINERUN
build=$(readlink -f "$1")
winerun=$(readlink -f "$2")
. "$(dirname "${BASH_SOURCE[0]}")/x11session.sh"
. "$(dirname "${BASH_SOURCE[0]}")/dragcheck.sh"
. "$(dirname "${BASH_SOURCE[0]}")/exportcheck.sh"

export SCOPELUNE_WINEPREFIX=$work/prefix
trap '"$winerun" --end-server; cleanup' EXIT

cmake --install "$build" --prefix "$work/deploy" >/dev/null
