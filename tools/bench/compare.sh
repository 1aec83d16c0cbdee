#!/usr/bin/env bash
# The black-box comparison with Debian's solitaire games, as a user would see
# it: real windows on a private Xvfb (no GPU), the programs interleaved run by
# run, the median of the runs printed. Per program and run:
#   mapped   ms from exec to the window that stays mapped
#   content  ms from exec to its first content (more than a plain fill)
#   table    ms from exec to the first frame showing the table with a card
#            face on it (see xwatch.c): a complete table, not just any content
#   rss      MiB resident 3 s after exec (and its thread count)
# then per window size (the window is resized, left 2 s to settle):
#   idle     % of one core over 10 s with nothing to do (the clock ticking);
#            the first window begins IDLE_AFTER s (default 10) after exec,
#            past every program's start-up (ours slides its bottom panel shut
#            5 s after start: an animation, not idling)
#   deal     ms of CPU for one new (animated) deal, idle rate taken off
#   drag     % of one core while a card is dragged at 60 moves a second (first size only)
# CPU is the sum of every thread's run time in nanoseconds
# (/proc/PID/task/*/schedstat), added per thread in 64-bit shell arithmetic.
#
# usage: tools/bench/compare.sh            (needs aisleriot kpat xvfb xdotool x11-utils, a C compiler, libx11-dev)
#   RUNS=6 SIZES="540x960 2560x1440" PROGRAMS="ours sol kpat" DISPLAY_NUM=97
#   KLONDIKE=build/klondike OURS_ARGS="--renderer software" LABEL=ours-sw
#   BEFORE=/path/to/older/klondike PROGRAMS="before ours sol kpat" (an older build, interleaved with ours)
#   IDLE_AFTER=5 (the first idle window right after the resize, 5 s after exec)
#   DEALS=1000 (ours only: RSS before and after that many new deals, 'n' every 60 ms)
set -euo pipefail
# KPatience wants a session bus.
if [[ -z "${DBUS_SESSION_BUS_ADDRESS:-}" ]] && command -v dbus-run-session >/dev/null; then
    exec dbus-run-session -- "$0" "$@"
fi
root=$(cd "$(dirname "$0")/../.." && pwd)
RUNS=${RUNS:-6}
SIZES=${SIZES:-"540x960 2560x1440"}
PROGRAMS=${PROGRAMS:-"ours sol kpat"}
DISPLAY_NUM=${DISPLAY_NUM:-97}
KLONDIKE=${KLONDIKE:-$root/build/klondike}
BEFORE=${BEFORE:-}
OURS_ARGS=${OURS_ARGS:-}
DEALS=${DEALS:-0}
IDLE_AFTER=${IDLE_AFTER:-10}
work=$(mktemp -d /tmp/compare.XXXXXX)
trap 'kill $xvfb 2>/dev/null || true; rm -rf "$work"' EXIT

cc -O2 -o "$work/xwatch" "$root/tools/bench/xwatch.c" -lX11
Xvfb ":$DISPLAY_NUM" -screen 0 2560x1440x24 -nolisten tcp >"$work/xvfb.log" 2>&1 &
xvfb=$!
sleep 1
export DISPLAY=":$DISPLAY_NUM" HOME="$work/home" XDG_RUNTIME_DIR="$work/run"
mkdir -p "$HOME" "$XDG_RUNTIME_DIR"
chmod 700 "$XDG_RUNTIME_DIR"

# Every thread's time on a CPU so far, in ns, as "tid=ns" words.
cpu_snapshot() {
    local t v out=""
    for t in /proc/"$1"/task/*; do
        read -r v _ <"$t/schedstat" 2>/dev/null || continue
        out+="${t##*/}=$v "
    done
    echo "$out"
}

# The CPU time spent between two snapshots, in ns (64-bit shell arithmetic).
# Per thread: a thread that ended in between loses its last part, a new one
# counts whole; a plain sum over the live threads could even go down.
cpu_between() {
    local -A before=()
    local w sum=0
    for w in $1; do before[${w%=*}]=${w#*=}; done
    for w in $2; do sum=$((sum + ${w#*=} - ${before[${w%=*}]:-0})); done
    echo "$sum"
}

command_of() {
    case $1 in
    ours) echo "$KLONDIKE --data-dir $work/data --offline --size 540x960 $OURS_ARGS" ;;
    before) echo "$BEFORE --data-dir $work/data-before --offline --size 540x960 $OURS_ARGS" ;;
    sol) echo "/usr/games/sol --variation klondike" ;;
    kpat) echo "/usr/games/kpat --gametype klondike" ;;
    esac
}
deal_keys() { case $1 in ours | before) echo n ;; *) echo ctrl+n ;; esac; }
# A face-up card at the foot of the first column, as fractions of a 540x960 window.
card_at() { case $1 in ours | before) echo "0.089 0.224" ;; sol) echo "0.07 0.34" ;; kpat) echo "0.078 0.24" ;; esac; }

record() { echo "$1 $2 $3" >>"$work/results"; }  # program figure value

drag() {  # program window pid -> % of a core
    local x y f g w=540 h=960
    read -r f g < <(card_at "$1")
    x=$(awk -v f="$f" -v w=$w 'BEGIN{printf "%d", f*w}')
    y=$(awk -v g="$g" -v h=$h 'BEGIN{printf "%d", g*h}')
    xdotool mousemove --window "$2" "$x" "$y"
    sleep 0.3
    local c0 t0 c1 t1 i
    c0=$(cpu_snapshot "$3")
    t0=$(date +%s%N)
    xdotool mousedown 1
    for ((i = 0; i < 120; ++i)); do  # out and back along a loop, 2 s
        xdotool mousemove --window "$2" $((x + 4 * (i < 60 ? i : 120 - i))) $((y + 5 * (i < 60 ? i : 120 - i)))
        sleep 0.0166
    done
    xdotool mousemove --window "$2" "$x" "$y" mouseup 1
    c1=$(cpu_snapshot "$3")
    t1=$(date +%s%N)
    awk -v c="$(cpu_between "$c0" "$c1")" -v t=$((t1 - t0)) 'BEGIN{printf "%.1f", 100 * c / t}'
}

measure() {  # program run
    local p=$1 out pid win size
    out=$("$work/xwatch" 3 $(command_of "$p") 2>/dev/null)
    pid=$(sed 's/.*pid=\([0-9]*\).*/\1/' <<<"$out")
    win=$(sed 's/.*window=//' <<<"$out")
    record "$p" mapped_ms "$(sed 's/.*mapped_ms=\([-0-9.]*\).*/\1/' <<<"$out")"
    record "$p" content_ms "$(sed 's/.*content_ms=\([-0-9.]*\).*/\1/' <<<"$out")"
    record "$p" table_ms "$(sed 's/.*table_ms=\([-0-9.]*\).*/\1/' <<<"$out")"
    record "$p" rss_mib "$(awk '/VmRSS/{printf "%.1f", $2/1024}' /proc/"$pid"/status)"
    record "$p" threads "$(awk '/Threads/{print $2}' /proc/"$pid"/status)"
    if [[ "$win" == 0x0 ]]; then kill "$pid"; return; fi
    local first=1
    for size in $SIZES; do
        xdotool windowsize "$win" "${size%x*}" "${size#*x}"
        sleep 2
        if ((first)); then sleep "$(awk -v w=$IDLE_AFTER 'BEGIN{print (w > 5 ? w - 5 : 0)}')"; fi
        local c0 c1 idle_ns
        c0=$(cpu_snapshot "$pid")
        sleep 10
        c1=$(cpu_snapshot "$pid")
        idle_ns=$(cpu_between "$c0" "$c1")
        record "$p" "idle_pct@$size" "$(awk -v c=$idle_ns 'BEGIN{printf "%.3f", 100 * c / 10e9}')"
        xdotool windowactivate --sync "$win" 2>/dev/null || xdotool windowfocus "$win" 2>/dev/null || true
        c0=$(cpu_snapshot "$pid")
        xdotool key --window "$win" "$(deal_keys "$p")"
        sleep 4
        c1=$(cpu_snapshot "$pid")
        record "$p" "deal_ms@$size" "$(awk -v c="$(cpu_between "$c0" "$c1")" -v i=$idle_ns 'BEGIN{printf "%.1f", (c - i * 0.4) / 1e6}')"
        if ((first)); then
            record "$p" "drag_pct@$size" "$(drag "$p" "$win" "$pid")"
            first=0
        fi
    done
    if [[ $p == ours && $DEALS -gt 0 ]]; then
        xdotool windowsize "$win" 540 960
        sleep 1
        record ours rss_before_deals_mib "$(awk '/VmRSS/{printf "%.1f", $2/1024}' /proc/"$pid"/status)"
        for ((i = 0; i < DEALS; ++i)); do xdotool key --window "$win" n; sleep 0.06; done
        sleep 3
        record ours "rss_after_${DEALS}_deals_mib" "$(awk '/VmRSS/{printf "%.1f", $2/1024}' /proc/"$pid"/status)"
    fi
    kill "$pid" 2>/dev/null || true
    wait "$pid" 2>/dev/null || true
    sleep 1
}

for ((run = 1; run <= RUNS; ++run)); do
    for p in $PROGRAMS; do
        echo "run $run: $p" >&2
        measure "$p" "$run"
    done
done

# Median per program and figure, one column per program.
awk -v programs="$PROGRAMS" -v label="${LABEL:-ours}" '
    { v[$1, $2, ++n[$1, $2]] = $3; if (!($2 in seen)) { seen[$2] = 1; order[++f] = $2 } }
    function median(p, k,   m, i, j, t, a) {
        m = n[p, k]; if (!m) return "-"
        for (i = 1; i <= m; ++i) a[i] = v[p, k, i] + 0
        for (i = 1; i <= m; ++i) for (j = i + 1; j <= m; ++j) if (a[j] < a[i]) { t = a[i]; a[i] = a[j]; a[j] = t }
        return m % 2 ? a[(m + 1) / 2] : (a[m / 2] + a[m / 2 + 1]) / 2
    }
    END {
        np = split(programs, ps, " ")
        printf "| figure |"; for (i = 1; i <= np; ++i) printf " %s |", (ps[i] == "ours" ? label : ps[i]); print ""
        printf "|---|"; for (i = 1; i <= np; ++i) printf "---|"; print ""
        for (k = 1; k <= f; ++k) {
            printf "| %s |", order[k]; for (i = 1; i <= np; ++i) printf " %s |", median(ps[i], order[k]); print ""
        }
    }' "$work/results"
echo "(median of $RUNS runs; $(nproc) CPUs, $(grep -m1 'model name' /proc/cpuinfo | cut -d: -f2 | xargs); load $(cut -d' ' -f1-3 /proc/loadavg))"
