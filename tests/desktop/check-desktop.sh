#!/usr/bin/env bash
# What the build gives a Linux desktop, checked on a copy installed into a
# temporary root, as a Debian package would lay it out under /usr:
#   check-desktop.sh install  BUILD_DIR  the files land where expected, and the
#                                        entry and the metainfo name each other,
#                                        the program and the icon
#   check-desktop.sh entry    BUILD_DIR  desktop-file-validate finds nothing
#   check-desktop.sh metainfo BUILD_DIR  appstreamcli finds nothing but pedantic hints
#   check-desktop.sh deb      BUILD_DIR  cpack builds a .deb with those files
#                                        and the runtime dependencies
set -euo pipefail

check=$1
build=$2
id=io.github.fenquar.Fenquar
curve=io.github.fenquar.FenquarCurve

cached() { sed -n "s/^$1:[A-Z]*=//p" "$build/CMakeCache.txt"; }
cmake=$(cached CMAKE_COMMAND)
cpack=$(cached CMAKE_CPACK_COMMAND)
version=$(cached CMAKE_PROJECT_VERSION)

root=$(mktemp -d)
trap 'rm -rf "$root"' EXIT
usr=$root/usr

fail() {
    echo "FAIL: $*" >&2
    exit 1
}

install_into_root() {
    "$cmake" --install "$build" --prefix "$usr" >"$root/install.log" || {
        cat "$root/install.log"
        fail "cmake --install"
    }
}

# The files of the program, relative to the prefix.
expected_files() {
    {
        if [ "$(cached FENQUAR_BUILD_CLI)" = ON ]; then
            echo bin/fenquar-batch
            echo bin/fenquar-curve
            # the .xls reader they start, in a build that reads .xls
            if [ "$(cached FENQUAR_XLS)" = ON ]; then echo bin/fenquar-xls-cells; fi
            # fenquar-batch's report, a library it opens for a report
            if [ "$(cached FENQUAR_BUILD_REPORT)" = ON ] && [ "$(cached FENQUAR_REPORT_MODULE)" = ON ]; then
                echo bin/fenquar-batch-report.so
            fi
            echo share/applications/$curve.desktop
            echo share/metainfo/$curve.metainfo.xml
        fi
        cat <<EOF
bin/fenquar
share/applications/$id.desktop
share/icons/hicolor/32x32/apps/$id.png
share/icons/hicolor/scalable/apps/$id.svg
share/metainfo/$id.metainfo.xml
EOF
    } | sort
}

# The value of KEY in the [Desktop Entry] group of a desktop file.
entry_value() {
    sed -n "/^\[Desktop Entry\]/,/^\[/s/^$2=//p" "$1"
}

check_install() {
    install_into_root
    diff -u <(expected_files) <(cd "$usr" && find . -type f -printf '%P\n' | sort) ||
        fail "installed files differ from the expected ones (- expected, + installed)"

    [ -x "$usr/bin/fenquar" ] || fail "bin/fenquar is not executable"
    [ "$(head -c 4 "$usr/bin/fenquar" | od -An -c | tr -d ' ')" = '177ELF' ] ||
        fail "bin/fenquar is not an ELF program"

    local png=$usr/share/icons/hicolor/32x32/apps/$id.png
    # after the signature the IHDR chunk: "IHDR", width 32, height 32, 4 bits a
    # pixel, colour type 3 (a palette): a picture of at most 16 colours
    [ "$(od -An -tx1 -j12 -N14 "$png" | tr -d ' \n')" = 4948445200000020000000200403 ] ||
        fail "$png is not a 32 x 32 picture of 16 colours"
    grep -q '<svg ' "$usr/share/icons/hicolor/scalable/apps/$id.svg" || fail "the scalable icon is no SVG"

    local entry=$usr/share/applications/$id.desktop
    [ "$(entry_value "$entry" Exec)" = fenquar ] || fail "Exec is not the installed program"
    [ "$(entry_value "$entry" Icon)" = "$id" ] || fail "Icon is not the installed icon"
    [ "$(entry_value "$entry" Name)" = Fenquar ] || fail "Name is not Fenquar"
    [ "$(entry_value "$entry" Categories)" = 'Science;Engineering;' ] || fail "Categories"
    [ -n "$(entry_value "$entry" 'Comment')" ] || fail "no English comment"
    [ -n "$(entry_value "$entry" 'Comment\[zh_CN\]')" ] || fail "no Chinese comment"

    local component metainfo newest
    for component in $(components); do
        metainfo=$usr/share/metainfo/$component.metainfo.xml
        grep -q "<id>$component</id>" "$metainfo" || fail "the metainfo id is not $component"
        grep -q "<launchable type=\"desktop-id\">$component.desktop</launchable>" "$metainfo" ||
            fail "the metainfo does not launch the installed desktop entry $component.desktop"
        newest=$(grep -o -m1 '<release version="[^"]*"' "$metainfo" | cut -d'"' -f2)
        [ "$newest" = "$version" ] ||
            fail "the newest release in $component's metainfo is $newest, the project is $version"
    done

    if [ "$(cached FENQUAR_BUILD_CLI)" = ON ]; then
        # the curve window opens the files it is offered: CSV and workbooks
        entry=$usr/share/applications/$curve.desktop
        [ "$(entry_value "$entry" Exec)" = 'fenquar-curve %F' ] || fail "the curve entry's Exec"
        [ "$(entry_value "$entry" Icon)" = "$id" ] || fail "the curve entry's Icon"
        [ "$(entry_value "$entry" 'Name\[zh_CN\]')" = 'Fenquar 曲线校正' ] ||
            fail "the curve entry's Chinese name"
        [ "$(entry_value "$entry" MimeType)" = \
            'text/csv;application/vnd.openxmlformats-officedocument.spreadsheetml.sheet;' ] ||
            fail "the curve entry's MimeType"
    fi
}

# The installed components: the calculator, and the curve window beside fenquar-batch.
components() {
    echo "$id"
    [ "$(cached FENQUAR_BUILD_CLI)" = ON ] && echo "$curve"
    return 0
}

check_entry() {
    install_into_root
    local report component
    for component in $(components); do
        report=$(desktop-file-validate "$usr/share/applications/$component.desktop" 2>&1) ||
            fail "desktop-file-validate: $report"
        [ -z "$report" ] || fail "desktop-file-validate: $report"
    done
}

check_metainfo() {
    install_into_root
    # --strict fails on every finding above the pedantic ones; validate-tree
    # also checks the metainfo against the desktop entry and icon beside it.
    local component
    for component in $(components); do
        appstreamcli validate --no-net --strict "$usr/share/metainfo/$component.metainfo.xml" ||
            fail "appstreamcli validate $component"
    done
    appstreamcli validate-tree --no-net --strict "$root" || fail "appstreamcli validate-tree"
}

check_deb() {
    (cd "$root" && "$cpack" -G DEB -B "$root" --config "$build/CPackConfig.cmake") \
        >"$root/cpack.log" 2>&1 || {
        cat "$root/cpack.log"
        fail "cpack -G DEB"
    }
    local debs=("$root"/*.deb)
    if [ ${#debs[@]} -ne 1 ] || [ ! -f "${debs[0]}" ]; then
        fail "cpack made no single .deb"
    fi
    local deb=${debs[0]}

    local listing
    listing=$(dpkg -c "$deb" | awk '{print $6}')
    while read -r file; do
        grep -qx "./usr/$file" <<<"$listing" || fail "the package lacks /usr/$file"
    done < <(expected_files)

    [ "$(dpkg-deb -f "$deb" Package)" = fenquar ] || fail "the package is not named fenquar"
    [ "$(dpkg-deb -f "$deb" Version)" = "$version" ] || fail "the package version is not $version"
    local depends
    depends=$(dpkg-deb -f "$deb" Depends)
    for wanted in libqt6widgets6 libqt6gui6 libqt6core6 qt6-qpa-plugins \
        'fonts-wqy-zenhei | fonts-noto-cjk'; do
        grep -qF "$wanted" <<<"$depends" || fail "Depends ($depends) lacks $wanted"
    done
}

case $check in
install | entry | metainfo | deb) "check_$check" ;;
*) fail "unknown check $check" ;;
esac
echo "$check: ok"
