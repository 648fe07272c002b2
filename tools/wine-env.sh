#!/usr/bin/env bash
# The Wine test bed: a fresh 32-bit prefix and HOME under DIR, the Japanese locale
# (ANSI code page 932), ALSA's null device as the default PCM so DirectSound opens,
# font replacements for the Japanese system faces, Xvfb, and one persistent wineserver.
#   wine-env.sh start DIR   build the bed and start the servers
#   wine-env.sh stop DIR    stop them
#   wine-env.sh exec DIR CMD...  run CMD inside the bed (used by the test wrapper)
set -u
cmd=${1:?start|stop|exec}; dir=$(realpath -m "${2:?dir}"); shift 2
env_in() {
  export WINEARCH=win32 WINEPREFIX="$dir/prefix" HOME="$dir/home"
  export LANG=ja_JP.UTF-8 LC_ALL=ja_JP.UTF-8 WINEDEBUG=${WINEDEBUG:--all}
  export WINEDLLOVERRIDES="mscoree,mshtml=;winemenubuilder.exe=d"
  [ -f "$dir/display" ] && export DISPLAY=$(cat "$dir/display")
  export XAUTHORITY=/dev/null
}
case "$cmd" in
start)
  [ -f "$dir/ready" ] && { env_in; wineserver -p </dev/null >/dev/null 2>&1; exit 0; }
  rm -rf "$dir"; mkdir -p "$dir/home"
  printf 'pcm.!default { type null }\n' > "$dir/home/.asoundrc"
  # Xvfb on the first free display number.
  for n in $(seq 90 190); do
    [ -e "/tmp/.X$n-lock" ] || [ -e "/tmp/.X11-unix/X$n" ] && continue
    Xvfb ":$n" -screen 0 1024x768x24 -nolisten tcp >/dev/null 2>&1 &
    echo $! > "$dir/xvfb.pid"
    for _ in $(seq 50); do [ -e "/tmp/.X11-unix/X$n" ] && break; sleep 0.1; done
    [ -e "/tmp/.X11-unix/X$n" ] && { echo ":$n" > "$dir/display"; break; }
    kill "$(cat "$dir/xvfb.pid")" 2>/dev/null
  done
  env_in
  wineboot -i </dev/null >/dev/null 2>&1
  wineserver -p </dev/null >/dev/null 2>&1
  python3 - "$dir/fonts.reg" <<'PY'
import sys
faces = {"ＭＳ ゴシック": "IPAGothic", "MS Gothic": "IPAGothic",
         "ＭＳ 明朝": "IPAMincho", "MS Mincho": "IPAMincho",
         "ＭＳ Ｐゴシック": "IPAPGothic", "MS PGothic": "IPAPGothic",
         "ＭＳ Ｐ明朝": "IPAPMincho", "MS PMincho": "IPAPMincho"}
text = "Windows Registry Editor Version 5.00\r\n\r\n[HKEY_CURRENT_USER\\Software\\Wine\\Fonts\\Replacements]\r\n"
text += "".join('"%s"="%s"\r\n' % kv for kv in faces.items())
open(sys.argv[1], "wb").write(b"\xff\xfe" + text.encode("utf-16-le"))
PY
  wine regedit /S "$(winepath -w "$dir/fonts.reg" 2>/dev/null)" >/dev/null 2>&1
  touch "$dir/ready"
  ;;
stop)
  env_in
  wineserver -k 2>/dev/null
  [ -f "$dir/xvfb.pid" ] && kill "$(cat "$dir/xvfb.pid")" 2>/dev/null
  rm -f "$dir/ready" "$dir/display"
  ;;
exec)
  env_in
  exec "$@"
  ;;
esac
exit 0
