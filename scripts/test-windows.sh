#!/usr/bin/env bash
# Reads the Windows program's identity from its file (file properties, icon,
# manifest) and checks its portable zip. Runs the tests built for Windows
# (those of platform/, device/, ir/core/, ir/engine/ and of the tools' workers) under Wine
# with CTest; a test that finds Wine or Windows lacking what it needs says so
# and is skipped. Then tests the Windows program under Wine on a virtual X
# display, driven from outside with xdotool as the Linux program's tests drive it: its main window
# paints as the Linux program's does (the reference image of the Linux
# program's window, within the few levels where Wine's copy of the window
# differs), and its close button ends the program with nothing of it left
# running (the Wine server, waited for, ends). Its first start says that it
# opens "Windows Audio" in place of the default type, ASIO; a start with that
# type kept says nothing. Then the user's paths through the system's file
# dialogs: a WAV into slot 1 (Ctrl+1), a session saved (Ctrl+S), a new one, the
# saved one opened again (Ctrl+O); a folder converted with Wav2Syx.
#
# Then, in a Wine prefix of its own, the installer installs silently, the
# installed program starts from its Start-menu shortcut and paints, and the
# silent uninstall removes all that was installed and keeps the user's files.
# Last, on a larger display, the window is drawn at 150 % and 200 %.
#
# A path through the program's window that fails runs once more and is
# printed as FLAKY.
#
# Builds the tests into the program's build folder first (scripts/build-windows.sh
# with TAVRIN_WINDOWS_TESTS=ON), then the program, its installer and its zip
# (scripts/package-windows.sh). Each run has a Wine prefix of its own,
# removed at the end, so no earlier run's settings count. Pictures of each
# step are kept in build/windows/test-shots for a person to look at.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build="$root/build/windows"
program="$build/program/Tavrin3.exe"
if [ "${1:-}" != --on-display ]; then
    TAVRIN_WINDOWS_TESTS=ON "$root/scripts/build-windows.sh" tavrin_platform_tests tavrin_device_protocol_tests tavrin_ir_core_tests tavrin_ir_engine_tests \
        tavrin_device_link_tests tavrin_device_transactions_tests \
        tavrin_tools_batch_tests tavrin_tools_browser_tests tavrin_searchpaths_tests
    TAVRIN_WINDOWS_TESTS=ON "$root/scripts/package-windows.sh"
fi
source "$root/scripts/env.sh"
# The rest runs on a virtual display of its own.
[ "${1:-}" = --on-display ] || exec bash -c 'source "$1/scripts/env.sh"; with_displays 1 "$2" --on-display' _ "$root" "$0"

shots="$root/build/windows/test-shots"
rm -rf "$shots"
mkdir -p "$shots"
work=$(mktemp -d /tmp/tavrin-wine.XXXXXX)
export WINEPREFIX="$work/prefix" WINEDEBUG=-all
# No Mono or Gecko installer on the prefix's first start: the program needs neither.
export WINEDLLOVERRIDES="mscoree,mshtml="
cleanup()
{
    wineserver -k 2>/dev/null || true
    rm -rf "$work"
}
trap cleanup EXIT

fail()
{
    echo "FAIL: $*" >&2
    import -window root "$shots/failure-screen.png" 2>/dev/null || true
    [ -s "$work/program.log" ] && { echo "What the program printed:" >&2; cat "$work/program.log" >&2; }
    exit 1
}

# Waits up to seconds for a visible window whose whole title matches the
# pattern; prints its id.
wait_window()
{
    local pattern=$1 seconds=${2:-30} found
    for _ in $(seq $((seconds * 10))); do
        found=$(xdotool search --onlyvisible --name "^$pattern\$" 2>/dev/null | head -n 1 || true)
        [ -n "$found" ] && { echo "$found"; return 0; }
        sleep 0.1
    done
    return 1
}

wait_no_window()
{
    local pattern=$1 seconds=${2:-10}
    for _ in $(seq $((seconds * 10))); do
        xdotool search --onlyvisible --name "^$pattern\$" >/dev/null 2>&1 || return 0
        sleep 0.1
    done
    return 1
}

# x and y inside the window.
click_at()
{
    local window=$1 x=$2 y=$3 X Y
    eval "$(xdotool getwindowgeometry --shell "$window")"
    xdotool mousemove $((X + x)) $((Y + y)) click 1
    sleep 0.3
}

# A picture of the window, kept for a person to look at.
shot()
{
    sleep 1 # the window's refresh runs every 100 ms; let a few pass
    import -window "$1" "$shots/$2.png"
}

# How many pixels of two pictures differ by more than the fuzz.
differing_pixels()
{
    compare -metric AE -fuzz "$3" "$1" "$2" null: 2>&1 || true
}

# The main window, its picture kept under the name given, painted as the
# Linux program's: the same skin, the same faces, the same size. Wine's window
# has no frame of its own.
check_paints()
{
    local window=$1 name=$2 geometry differing
    shot "$window" "$name"
    geometry=$(identify -format "%wx%h" "$shots/$name.png")
    [ "$geometry" = 1026x676 ] || fail "the main window is $geometry, not 1026x676"
    differing=$(differing_pixels "$shots/$name.png" "$root/tests/references/program-main-window.png" 3%)
    echo "$name: $differing of 693576 pixels differ from the Linux program's"
    [ "$differing" -lt 3500 ] || fail "the main window differs from the Linux program's in $differing pixels (see $shots)"
}

# The program under Wine, on this script's display.
run_program()
{
    local main notice

    wineboot -i >/dev/null 2>&1 || true
    rm -rf "$WINEPREFIX/drive_c/users/$(whoami)/AppData/Roaming/Quarvel Audio"

    # The first start finds no settings: the default type, ASIO, is missing
    # here, and the program says that it opens "Windows Audio" in its place.
    wine "$program" >"$work/program.log" 2>&1 &
    wait_window "New Session" 120 >/dev/null || fail "no main window titled New Session"
    notice=$(wait_window "Audio Device" 30) || fail "no word that Windows Audio opens in place of ASIO"
    shot "$notice" audio-notice
    wineserver -k
    wait 2>/dev/null || true

    # A start with "Windows Audio" kept, as a quit after the first start keeps
    # it, opens it without a word.
    local settings
    settings="$WINEPREFIX/drive_c/users/$(whoami)/AppData/Roaming/Quarvel Audio/Tavrin 3"
    mkdir -p "$settings"
    printf '<?xml version="1.0" encoding="UTF-8"?>\n<PROPERTIES>\n  <VALUE name="AUDIO_DEVICE_TYPE" val="Windows Audio"/>\n</PROPERTIES>\n' >"$settings/Tavrin 3.settings"
    wine "$program" >"$work/program.log" 2>&1 &
    main=$(wait_window "New Session" 120) || fail "no main window titled New Session"
    sleep 3
    ! xdotool search --onlyvisible --name "^Audio Device\$" >/dev/null 2>&1 || fail "the kept Windows Audio type was spoken of again"

    check_paints "$main" main-window

    # The close button, with nothing unsaved: the program and Wine's server end.
    click_at "$main" 1010 13
    wait_no_window "New Session" 30 || fail "the close button did not end the program"
    timeout 60 wineserver -w || fail "something of the program still runs under Wine a minute after it closed"
    echo "The Windows program painted its window as the Linux program does and quit, under Wine."
}

# The program's identity as Windows shows it, read from the file: the file
# properties Explorer lists (the name, maker and version of
# app/ground/ProductName.h), the icon at the sizes the system shows, and the
# manifest that keeps the program unelevated, with the common controls of
# version 6, drawing each window at its monitor's scale.
check_identity()
{
    local field expected value resources="$work/resources"
    mkdir -p "$resources"
    wrestool -x --raw -t16 "$program" >"$resources/version" || fail "the program has no file properties"
    for field in CompanyName:makerName ProductName:productName ProductVersion:productVersion FileVersion:productVersion; do
        expected=$(program_identity "${field#*:}")
        value=$(file_property "$resources/version" "${field%%:*}")
        [ "$value" = "$expected" ] || fail "the file properties give ${field%%:*} \"$value\", not \"$expected\""
    done
    [ -n "$(file_property "$resources/version" FileDescription)" ] || fail "the file properties have no description"
    # The fixed part, which Explorer shows as the file's version: major.minor
    # and patch.0 as little-endian words after the structure's signature.
    local major minor patch
    IFS=. read -r major minor patch <<<"$(program_identity productVersion)"
    expected=$(printf 'bd04effe........%02x00%02x000000%02x00' "$minor" "$major" "$patch")
    od -An -tx1 -v "$resources/version" | tr -d ' \n' | grep -qE "$expected" || fail "the fixed file version is not $major.$minor.$patch.0"

    wrestool -x -t14 "$program" -o "$resources/program.ico" 2>/dev/null || fail "the program has no icon"
    local size
    for size in 16 20 24 32 40 48 64 256; do
        icotool -l "$resources/program.ico" | grep -q -- "--width=$size --height=$size --bit-depth=32" ||
            fail "the program's icon has no $size x $size image"
    done
    icotool -x "$resources/program.ico" -o "$resources" && cp "$resources"/*256x256*.png "$shots/program-icon.png"

    wrestool -x --raw -t24 "$program" >"$resources/manifest" || fail "the program has no manifest"
    for expected in '<requestedExecutionLevel level="asInvoker"' \
        'name="Microsoft.Windows.Common-Controls" version="6.0.0.0"' \
        '>PerMonitorV2, PerMonitor</dpiAwareness>' '>true/pm</dpiAware>'; do
        grep -qF "$expected" "$resources/manifest" || fail "the program's manifest lacks $expected"
    done
    echo "The Windows program carries its name, maker, version, icon and manifest."
}

# The portable zip: one folder holding the program as built and its read-me.
check_portable_zip()
{
    local version unpacked="$work/portable"
    version=$(program_identity productVersion)
    mkdir -p "$unpacked"
    (cd "$unpacked" && cmake -E tar xf "$build/Tavrin3-$version-portable.zip") || fail "the portable zip does not unpack"
    [ "$(cd "$unpacked" && find . -type f | sort | tr '\n' ' ')" = "./Tavrin3-$version/ReadMe.txt ./Tavrin3-$version/Tavrin3.exe " ] ||
        fail "the portable zip holds $(cd "$unpacked" && find . -type f | tr '\n' ' ')"
    cmp -s "$program" "$unpacked/Tavrin3-$version/Tavrin3.exe" || fail "the portable zip's program is not the one built"
    grep -q "^$(program_identity productName) $version for Windows" "$unpacked/Tavrin3-$version/ReadMe.txt" || fail "the portable zip's read-me does not name the program and its version"
}

# The value of one field of the file properties (a version resource).
file_property()
{
    iconv -f UTF-16LE -t UTF-8 -c "$1" | tr '\0' '\n' | awk -v key="$2" 'found && NF { print; exit } $0 ~ (key "$") { found = 1 }'
}

# A press of the left button at x, y inside the window, held a moment as a
# hand holds it: the framework's menus under Wine miss a press and release
# that come in the same instant. The pointer comes to rest first.
press_at()
{
    local window=$1 x=$2 y=$3 X Y WIDTH HEIGHT SCREEN
    eval "$(xdotool getwindowgeometry --shell "$window")"
    xdotool mousemove $((X + x)) $((Y + y))
    sleep 0.3
    xdotool mousedown 1
    sleep 0.2
    xdotool mouseup 1
}

# Chooses a file in the system's file dialog titled title: types its path in
# the dialog's file name box and presses Return. Under Wine the dialog, which
# the framework shows from a thread of its own, comes up without the keyboard:
# it is given the focus, and its file name box, 41 pixels above the dialog's
# foot, a click. Fails unless the dialog closes.
choose_in_dialog()
{
    local title=$1 path=$2 dialog
    dialog=$(wait_window "$title" 30) || fail "no dialog titled $title"
    sleep 1
    xdotool windowfocus --sync "$dialog"
    eval "$(xdotool getwindowgeometry --shell --prefix DIALOG_ "$dialog")"
    press_at "$dialog" 376 $((DIALOG_HEIGHT - 41))
    sleep 0.5
    xdotool key End shift+Home BackSpace
    xdotool type --delay 20 "$path"
    xdotool key Return
    wait_no_window "$title" 20 || fail "the dialog $title did not take $path"
    sleep 1
}

# A command of one of the main window's menus: the menu's name at x, 41, and
# its item's middle at y (the first at 67, each 21 pixels below the last, a
# separator 10).
menu_command()
{
    local main=$1 x=$2 y=$3
    press_at "$main" "$x" 41
    wait_window menu 20 >/dev/null || fail "the menu at $x did not open"
    sleep 0.5
    press_at "$main" $((x + 30)) "$y"
    wait_no_window menu 20 || fail "the menu at $x did not take the click on its item at $y"
}

session_menu()
{
    menu_command "$1" 366 "$2"
}

# Ctrl and a key in the main window, as a hand presses them: the window given
# the focus, then Ctrl held until the dialog titled title shows. The framework
# on Windows reads Ctrl's state when the program takes the key, and a chord
# typed in one instant is let go of before a busy program takes it.
ctrl_key_to_dialog()
{
    local main=$1 key=$2 title=$3
    xdotool windowfocus --sync "$main"
    xdotool keydown ctrl key "$key"
    wait_window "$title" 30 >/dev/null || fail "Ctrl+$key opened no dialog titled $title"
    xdotool keyup ctrl
}

# Slot 1's name as the Linux program shows it once cab.wav is in it: the top of
# the row in its reference picture, below the focus ring that the Linux test's
# click on LOAD leaves. Prints how many pixels differ.
slot_one_against_cab()
{
    local main=$1 name=$2
    # The pointer off the window, so that no tooltip covers the slot.
    xdotool mousemove 0 799
    shot "$main" "$name"
    convert "$shots/$name.png" -crop 268x30+0+138 +repage "$work/slot-one.png"
    convert "$root/tests/references/e2e-load-slot-one.png" -crop 268x30+0+0 +repage "$work/slot-one-reference.png"
    differing_pixels "$work/slot-one.png" "$work/slot-one-reference.png" 3%
}

# How many pixels of slot 1 differ from it showing cab, once it shows cab
# (wanted: cab) or something else (wanted: other), or after 20 seconds: the
# title changes as a file is taken, a moment before its import box closes and
# the slot shows it.
slot_one_once()
{
    local main=$1 name=$2 wanted=$3 differing
    for _ in $(seq 40); do
        differing=$(slot_one_against_cab "$main" "$name")
        if [ "$wanted" = cab ]; then
            [ "$differing" -lt 60 ] && break
        else
            [ "$differing" -ge 60 ] && break
        fi
        sleep 0.5
    done
    echo "$differing"
}

# The program's own paths under Wine, each checked by what it did: a WAV made
# by sox loaded into slot 1 from Ctrl+1's dialog (its name in slot 1, the
# title marked changed); the session saved from Ctrl+S's dialog (the file on
# disk names the WAV, the title the session); a new session from the Session
# menu (slot 1 empty); the saved one opened again from Ctrl+O's dialog (the
# title and slot 1 again); the close button, with nothing unsaved, ending the
# program and with it Wine's server.
run_sessions()
{
    local main differing folder="$WINEPREFIX/drive_c/tavrin-e2e"
    rm -rf "$folder"
    mkdir -p "$folder"
    sox -n -r 48000 -b 24 -c 1 "$folder/cab.wav" synth 0.05 sine 1000 fade 0 0.05 0.04
    # With no window manager on the display, Wine makes a window active when
    # it gets the X focus (not when a window manager offers it), so the keys
    # below reach the window that xdotool focuses.
    wine reg add 'HKCU\Software\Wine\X11 Driver' /v UseTakeFocus /d N /f >/dev/null 2>&1
    wine "$program" >"$work/program.log" 2>&1 &
    main=$(wait_window "New Session" 120) || fail "no main window titled New Session"

    ctrl_key_to_dialog "$main" 1 "Select file\(s\)\.\.\."
    choose_in_dialog "Select file\(s\)\.\.\." 'C:\tavrin-e2e\cab.wav'
    wait_window "New Session\*" 20 >/dev/null || fail "the title does not say that the session changed"
    differing=$(slot_one_once "$main" e2e-slot-one-loaded cab)
    [ "$differing" -lt 60 ] || fail "slot 1 does not show cab ($differing pixels differ; see $shots)"

    ctrl_key_to_dialog "$main" s "Save Session"
    choose_in_dialog "Save Session" 'C:\tavrin-e2e\mix.cls'
    wait_window mix 20 >/dev/null || fail "the title does not name the saved session"
    grep -qF 'path="C:\tavrin-e2e\cab.wav"' "$folder/mix.cls" || fail "the saved session does not name cab.wav in slot 1"

    session_menu "$main" 67
    wait_window "New Session" 20 >/dev/null || fail "New Session did not start a new session"
    differing=$(slot_one_once "$main" e2e-new-session other)
    [ "$differing" -ge 60 ] || fail "slot 1 still shows cab in a new session"

    ctrl_key_to_dialog "$main" o "Load Session"
    choose_in_dialog "Load Session" 'C:\tavrin-e2e\mix.cls'
    wait_window mix 20 >/dev/null || fail "the title does not name the session opened"
    differing=$(slot_one_once "$main" e2e-session-opened cab)
    [ "$differing" -lt 60 ] || fail "slot 1 does not show cab in the session opened ($differing pixels differ; see $shots)"

    press_at "$main" 1010 13
    wait_no_window mix 30 || fail "the close button did not end the program"
    timeout 60 wineserver -w || fail "something of the program still runs under Wine a minute after it closed"
    echo "The Windows program loaded a WAV into slot 1, saved its session, started a new one and opened the saved one, under Wine."
}

# Tools > Wav2Syx... under Wine: the Standard format from its popup, a folder of
# two WAVs (one stereo, in a subfolder) made by sox chosen as the source and
# an empty one as the destination in the system's folder dialogs, Convert;
# the SysEx files it writes, one per mono IR and two for the stereo one, each
# of the size the Standard format gives. Escape closes its window.
run_wav2syx()
{
    local main tool name source="$WINEPREFIX/drive_c/tavrin-wav2syx/IRs" dest="$WINEPREFIX/drive_c/tavrin-wav2syx/Out"
    rm -rf "$WINEPREFIX/drive_c/tavrin-wav2syx"
    mkdir -p "$source/sub" "$dest"
    sox -n -r 48000 -c 1 "$source/mono.wav" synth 0.05 sine 440 fade 0 0.05 0.04
    sox -n -r 44100 -c 2 "$source/sub/st.wav" synth 0.05 sine 440 fade 0 0.05 0.04
    wine "$program" >"$work/program.log" 2>&1 &
    main=$(wait_window "New Session" 120) || fail "no main window titled New Session"
    sleep 2

    menu_command "$main" 438 67
    tool=$(wait_window Wav2Syx 20) || fail "Tools > Wav2Syx... opened no window"
    sleep 1
    # The format's popup lists Lumaspan, then Standard.
    press_at "$tool" 300 49
    wait_window menu 20 >/dev/null || fail "the format's popup did not open"
    xdotool key Down Down Return
    wait_no_window menu 20 || fail "the format's popup did not close"
    press_at "$tool" 55 140
    choose_in_dialog "Select a source folder\." 'C:\tavrin-wav2syx\IRs'
    press_at "$tool" 55 200
    choose_in_dialog "Select a destination folder\." 'C:\tavrin-wav2syx\Out'
    shot "$tool" wav2syx-folders
    press_at "$tool" 55 239
    for _ in $(seq 300); do
        [ -e "$dest/SYX/sub/st_R.syx" ] && break
        sleep 0.1
    done
    shot "$tool" wav2syx-run
    for name in SYX/mono.syx SYX/sub/st_L.syx SYX/sub/st_R.syx; do
        [ "$(stat -c %s "$dest/$name" 2>/dev/null)" = 10905 ] || fail "Wav2Syx did not write $name of 10905 bytes (see $shots): $(cd "$dest" && find . -type f)"
    done

    xdotool windowfocus --sync "$tool"
    xdotool key Escape
    wait_no_window Wav2Syx 20 || fail "Escape did not close the Wav2Syx window"
    wineserver -k
    wait 2>/dev/null || true
    echo "The Windows program converted a folder with Wav2Syx, under Wine."
}

# The installer and uninstaller as a Windows user meets them, in a Wine
# prefix of their own: a silent install puts the program, its uninstaller and
# a Start-menu shortcut in place and registers it where the system's list of
# programs reads it; the program starts from the shortcut's target and
# paints, and writes its settings when it quits; a second install while it
# runs stops without touching it, and one after it has quit replaces an older
# copy; the silent uninstall removes all it added and keeps the user's
# settings and an IR file kept in the program's folder.
test_installer()
(
    export WINEPREFIX="$work/installed"
    trap 'wineserver -k 2>/dev/null || true' EXIT
    local version setup key folder shortcut target main settings ir
    version=$(program_identity productVersion)
    setup="$build/Tavrin3-$version-setup.exe"
    key='HKLM\Software\Microsoft\Windows\CurrentVersion\Uninstall\Tavrin 3'
    folder="$WINEPREFIX/drive_c/Program Files/Quarvel Audio/Tavrin 3"
    shortcut="$WINEPREFIX/drive_c/ProgramData/Microsoft/Windows/Start Menu/Programs/Tavrin 3.lnk"
    settings="$WINEPREFIX/drive_c/users/$(whoami)/AppData/Roaming/Quarvel Audio/Tavrin 3/Tavrin 3.settings"
    rm -rf "$WINEPREFIX"
    wineboot -i >/dev/null 2>&1 || true

    wine "$setup" /S || fail "the silent install failed"
    cmp -s "$program" "$folder/Tavrin3.exe" || fail "the install folder does not hold the program"
    [ -e "$folder/Uninstall.exe" ] || fail "the install folder holds no uninstaller"
    check_uninstall_entry "$key"

    # The shortcut's target, as Windows keeps it in the link.
    [ -e "$shortcut" ] || fail "no Start-menu shortcut for all users"
    target=$(strings "$shortcut" | grep -m 1 -E '^[A-Z]:\\.*\.exe$' || true)
    [ "$target" = 'C:\Program Files\Quarvel Audio\Tavrin 3\Tavrin3.exe' ] || fail "the shortcut leads to \"$target\""

    # Started with "Windows Audio" kept (the first start's box about ASIO is
    # run_program's), it paints its window as the Linux program does.
    mkdir -p "$(dirname "$settings")"
    printf '<?xml version="1.0" encoding="UTF-8"?>\n<PROPERTIES>\n  <VALUE name="AUDIO_DEVICE_TYPE" val="Windows Audio"/>\n</PROPERTIES>\n' >"$settings"
    wine "$target" >"$work/program.log" 2>&1 &
    main=$(wait_window "New Session" 120) || fail "the installed program opened no main window"
    check_paints "$main" installed-main-window

    # While it runs, an install stops and leaves it running as it was.
    local status=0
    wine "$setup" /S || status=$?
    [ "$status" -eq 2 ] || fail "an install beside the running program ended with $status, not 2 (stopped)"
    xdotool search --onlyvisible --name "^New Session\$" >/dev/null || fail "an install closed the running program"
    cmp -s "$program" "$folder/Tavrin3.exe" || fail "an install changed the running program's file"

    click_at "$main" 1010 13
    wait_no_window "New Session" 30 || fail "the close button did not end the installed program"
    timeout 60 wineserver -w || fail "the installed program still runs a minute after it closed"
    [ "$(grep -c '<VALUE ' "$settings")" -gt 1 ] || fail "the installed program wrote no settings when it quit"

    # An older copy is replaced.
    printf 'an older copy' >"$folder/Tavrin3.exe"
    wine reg add "$key" /v DisplayVersion /d 3.0.0 /f >/dev/null 2>&1
    wine "$setup" /S || fail "the silent install over an older copy failed"
    cmp -s "$program" "$folder/Tavrin3.exe" || fail "the install did not replace the older copy"
    check_uninstall_entry "$key"

    # The uninstaller, as the list of programs runs it silently; it goes on
    # from a copy of itself, so the wait is for Wine's server to end.
    ir="$folder/My Cab.wav"
    printf 'RIFF' >"$ir"
    local uninstall uninstaller
    uninstall=$(registry_value "$(wine reg query "$key" | tr -d '\r')" QuietUninstallString)
    uninstaller=${uninstall#\"}
    uninstaller=${uninstaller%%\"*}
    wine "$uninstaller" ${uninstall##*\" } || fail "the silent uninstall failed"
    timeout 60 wineserver -w || fail "the uninstaller still runs a minute after it started"
    [ "$(ls -A "$folder")" = "My Cab.wav" ] || fail "the uninstall left $(ls -A "$folder" | tr '\n' ' ')in the install folder"
    rm "$ir"
    rmdir "$folder"
    [ ! -e "$shortcut" ] || fail "the uninstall left the shortcut"
    ! wine reg query "$key" >/dev/null 2>&1 || fail "the uninstall left its entry in the list of programs"
    [ -s "$settings" ] || fail "the uninstall removed the user's settings"
    echo "The installer installed silently, the program started from its shortcut and painted, and the uninstaller removed all it added and kept the settings."
)

# The window at 150 % and 200 % (Windows' "LogPixels" of 144 and 192), on a
# display of its own large enough for it: the program is aware of each
# monitor's scale (its manifest), so the framework draws the window at that
# size rather than Windows stretching a 1026 x 676 picture. The pictures are
# kept for a person to look at.
check_scaled()
(
    export WINEPREFIX="$work/scaled" XAUTHORITY="$work/scaled.auth"
    local number scale started window X Y WIDTH HEIGHT SCREEN settings
    : >"$XAUTHORITY"
    for number in $(seq 300 399); do
        TAVRIN_DISPLAY_SIZE=2200x1500 start_display "$number" "$XAUTHORITY" && break
    done
    export DISPLAY=":$number"
    trap 'wineserver -k 2>/dev/null || true; kill "$started_server" 2>/dev/null || true' EXIT
    wineboot -i >/dev/null 2>&1 || true
    settings="$WINEPREFIX/drive_c/users/$(whoami)/AppData/Roaming/Quarvel Audio/Tavrin 3"
    mkdir -p "$settings"
    printf '<?xml version="1.0" encoding="UTF-8"?>\n<PROPERTIES>\n  <VALUE name="AUDIO_DEVICE_TYPE" val="Windows Audio"/>\n</PROPERTIES>\n' >"$settings/Tavrin 3.settings"
    for scale in 150 200; do
        wine reg add 'HKCU\Control Panel\Desktop' /v LogPixels /t REG_DWORD /d $((96 * scale / 100)) /f >/dev/null 2>&1
        # Wine reads the scale when its server starts.
        wineserver -k 2>/dev/null || true
        wine "$program" >"$work/program.log" 2>&1 &
        started=$!
        window=$(wait_window "New Session" 120) || fail "no main window at $scale %"
        shot "$window" "main-window-$scale"
        eval "$(xdotool getwindowgeometry --shell "$window")"
        [ "${WIDTH}x$HEIGHT" = "$((1026 * scale / 100))x$((676 * scale / 100))" ] ||
            fail "at $scale % the main window is ${WIDTH}x$HEIGHT, not $((1026 * scale / 100))x$((676 * scale / 100))"
        wineserver -k
        wait "$started" 2>/dev/null || true
    done
    echo "The Windows program drew its window at 150 % and 200 %."
)

# The Uninstall entry, in the registry's 64-bit view where the system's list
# of programs reads it: the program's name, version and maker, its icon and
# the uninstaller's commands, and its size.
check_uninstall_entry()
{
    local key=$1 entry field expected value
    entry=$(wine reg query "$key" /reg:64 2>/dev/null | tr -d '\r') || fail "no Uninstall entry"
    for field in "DisplayName=$(program_identity productName)" \
        "DisplayVersion=$(program_identity productVersion)" \
        "Publisher=$(program_identity makerName)" \
        'DisplayIcon=C:\Program Files\Quarvel Audio\Tavrin 3\Tavrin3.exe,0' \
        'UninstallString="C:\Program Files\Quarvel Audio\Tavrin 3\Uninstall.exe"' \
        'QuietUninstallString="C:\Program Files\Quarvel Audio\Tavrin 3\Uninstall.exe" /S'; do
        expected=${field#*=}
        value=$(registry_value "$entry" "${field%%=*}")
        [ "$value" = "$expected" ] || fail "the Uninstall entry's ${field%%=*} is \"$value\", not \"$expected\""
    done
    # In KiB: at least the program's size.
    value=$(registry_value "$entry" EstimatedSize)
    [ $((value)) -ge $(($(stat -c %s "$program") / 1024)) ] || fail "the Uninstall entry's EstimatedSize ($value KiB) is less than the program"
}

# One value of a key as wine reg query prints it.
registry_value()
{
    sed -n "s/^    $2 *REG_[A-Z_]* *//p" <<<"$1"
}

# The tests built for Windows, in the same prefix; each test program is run
# through tests/under-wine.sh.
run_suite()
{
    wineboot -i >/dev/null 2>&1 || true
    ctest --test-dir "$build" -j4 --output-on-failure || fail "tests built for Windows failed under Wine"
    # Each test skipped, with the reason it gives.
    grep -h -A1 ': Skipped$' "$build/Testing/Temporary/LastTest.log" | grep -v '^--$' || true
    timeout 60 wineserver -w || fail "something of the tests still runs under Wine a minute after they ended"
}

# A path through the program's window that fails is run once more, as the
# Linux program's tests are (its timing can slip when every core is busy), and
# the rerun is printed as FLAKY after the first failure's output. The path runs
# in a subshell of its own, so that its fail ends only that attempt, with
# errexit still in force inside it; what it left running under Wine goes
# before the second attempt.
program_path()
{
    local status=0
    ("$1") &
    wait $! || status=$?
    [ "$status" -eq 0 ] && return 0
    echo "FLAKY: $1 failed (above); it runs once more"
    wineserver -k 2>/dev/null || true
    ("$1") &
    wait $! || exit 1
}

check_identity
check_portable_zip
run_suite
program_path run_program
program_path run_sessions
program_path run_wav2syx
program_path test_installer
program_path check_scaled
