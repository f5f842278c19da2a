#!/usr/bin/env bash
# The include rule between the layers of src/: a file includes only from its own layer and the
# layers below it, and links only the Qt modules of its layer.
#   core      Qt Core
#   net       core; Qt Core, Network
#   gateway   core, net; Qt Core, Network, SerialPort, SerialBus
#   report    core, net, gateway; as gateway, and Qt Gui
#   cli       core, net, gateway, report; as report
#   gui       core, net, gateway, report; any Qt module
#   app       everything but cli
# Prints FILE:LINE: what is wrong for every breach and exits 1; exits 0 when there is none.
# Usage: scripts/check-layers.sh [SRC_DIR]   (default: the src/ beside this script)
set -euo pipefail
src=${1:-$(cd "$(dirname "$0")/.." && pwd)/src}

qt_headers=${ZZ_QT_HEADERS:-}
if [ -z "$qt_headers" ]; then
  for q in qmake6 qmake; do
    if command -v "$q" >/dev/null 2>&1; then
      qt_headers=$("$q" -query QT_INSTALL_HEADERS 2>/dev/null || true)
      [ -d "$qt_headers/QtCore" ] && break
      qt_headers=
    fi
  done
fi
if [ -z "$qt_headers" ] || [ ! -d "$qt_headers/QtCore" ]; then
  echo "check-layers: the Qt headers were not found (set ZZ_QT_HEADERS)" >&2
  exit 2
fi

allowed_folders() {
  case $1 in
    core) echo "core" ;;
    net) echo "core net" ;;
    gateway) echo "core net gateway" ;;
    report) echo "core net gateway report" ;;
    cli) echo "core net gateway report cli" ;;
    gui) echo "core net gateway report gui" ;;
    app) echo "core net gateway report gui app" ;;
  esac
}
allowed_modules() {
  case $1 in
    core) echo "QtCore" ;;
    net) echo "QtCore QtNetwork" ;;
    gateway) echo "QtCore QtNetwork QtSerialPort QtSerialBus" ;;
    report|cli) echo "QtCore QtNetwork QtSerialPort QtSerialBus QtGui" ;;
    *) echo "" ;; # any
  esac
}

# The Qt module that provides a header, by where Qt installed it.
module_of() {
  local header=$1
  case $header in
    Qt*/*) echo "${header%%/*}"; return ;;
  esac
  local m
  for m in "$qt_headers"/Qt*; do
    if [ -f "$m/$header" ]; then
      basename "$m"
      return
    fi
  done
}

breaches=0
report() {
  echo "$1" >&2
  breaches=$((breaches + 1))
}

while IFS= read -r file; do
  rel=${file#"$src"/}
  layer=${rel%%/*}
  folders=$(allowed_folders "$layer")
  [ -n "$folders" ] || continue
  modules=$(allowed_modules "$layer")
  while IFS=: read -r line text; do
    if [[ $text =~ ^[[:space:]]*#[[:space:]]*include[[:space:]]*\"([^\"/]+)/ ]]; then
      target=${BASH_REMATCH[1]}
      case " core net gateway report cli gui app " in
        *" $target "*)
          [[ " $folders " == *" $target "* ]] ||
            report "$file:$line: the $layer layer includes from $target: $text" ;;
      esac
    elif [[ -n $modules && $text =~ ^[[:space:]]*#[[:space:]]*include[[:space:]]*\<(Q[^\>]*)\> ]]; then
      header=${BASH_REMATCH[1]}
      module=$(module_of "$header")
      if [ -n "$module" ] && [[ " $modules " != *" $module "* ]]; then
        report "$file:$line: the $layer layer includes <$header> from $module: $text"
      fi
    fi
  done < <(grep -n -E '^[[:space:]]*#[[:space:]]*include' "$file" || true)
done < <(find "$src" -type f \( -name '*.h' -o -name '*.cpp' \) | sort)

if [ "$breaches" -gt 0 ]; then
  echo "check-layers: $breaches include(s) break the layer rule" >&2
  exit 1
fi
echo "check-layers: every include keeps to its layer"
