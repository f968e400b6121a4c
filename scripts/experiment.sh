#!/usr/bin/env bash
# bash scripts/experiment.sh [INSTANCE...]
# Runs opt3 and opt2 in batch mode over the bundled symmetric examples, or
# the given instances, the jobs spread by GNU parallel, and prints a
# Markdown table; the files and one plot per instance and program go to
# $OUT (default experiments/). An instance is a bundled example's name, a
# TSPLIB file, or a NAME.dis with its NAME.xy beside it. RUNS (default
# 1000) restarts each, SEED (default 1). Extra GNU parallel options, such
# as --sshlogin, come from PARALLEL_OPTS, the ssh command from PARALLEL_SSH;
# TIMEOUT (seconds, default 3600 when hosts are named) ends a job that
# takes longer. Exit code 0 when every job ended well, 1 when one failed
# (its row is marked, stderr names it and its host), 2 for a bad instance.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
bin=$(cd "${TSP_BIN:-$root/build/release/bin}" && pwd)
runs=${RUNS:-1000}
seed=${SEED:-1}
out=${OUT:-experiments}
me=experiment.sh

work=$(mktemp -d "${TMPDIR:-/tmp}/tsp-experiment.XXXXXX")
stage=$work/instances
mkdir "$stage"

close_connections() {
  local socket
  for socket in "$work"/ssh/*; do
    if [ -S "$socket" ]; then ssh -o ControlPath="$socket" -O exit shared >/dev/null 2>&1 || true; fi
  done
  rm -rf "$work"
}
trap close_connections EXIT

refuse() {
  echo "$me: $*" >&2
  exit 2
}

if [ $# -eq 0 ]; then
  # The asymmetric instances are left out: the steps' gains assume symmetry.
  # shellcheck disable=SC2046
  set -- $(sed -n 's/^| \([a-zA-Z0-9]*\) | [0-9]* | .* | [0-9]* |$/\1/p' "$root/examples/tsplib/README.md")
fi

# Every instance into the staging folder as NAME.dis and NAME.xy, all of
# them checked before any job starts or any file of OUT is touched.
names=()
declare -A optimum=() source=()
for arg in "$@"; do
  bundled=false
  if [[ $arg != */* && -f $root/examples/$arg.dis ]]; then
    bundled=true
    name=$arg
  elif [ -f "$arg" ]; then
    name=$(basename -- "$arg")
    name=${name%.*}
  else
    refuse "$arg: neither a bundled example nor a file"
  fi
  [ -n "$name" ] || refuse "$arg: no name to give its files"
  [ -z "${source[$name]+set}" ] || refuse "$arg: a second instance named $name (the first is ${source[$name]})"
  source[$name]=$arg
  names+=("$name")
  if $bundled; then
    cp "$root/examples/$name.dis" "$root/examples/$name.xy" "$stage/"
    optimum[$name]=$(sed -n "s/^| $name | [0-9]* | .* | \([0-9]*\) |$/\1/p" "$root/examples/tsplib/README.md")
  elif [[ $arg == *.dis ]]; then
    [ -f "${arg%.dis}.xy" ] || refuse "$arg: no ${arg%.dis}.xy beside it"
    cp -- "$arg" "$stage/$name.dis"
    cp -- "${arg%.dis}.xy" "$stage/$name.xy"
  elif ! "$bin/tspconv" import -- "$arg" "$stage/$name" > "$work/import.out" 2> "$work/import.err"; then
    # Its message: one line on stderr, or the end of stdout, wrapped there.
    why=$(grep -m1 '^tspconv: ' "$work/import.err" ||
      awk '/^tspconv: / { on = 1 } on { printf "%s%s", sep, $0; sep = " " }' "$work/import.out")
    refuse "$arg: not imported: ${why:-tspconv failed}"
  fi
done

mkdir -p "$out"
out=$(cd "$out" && pwd)
cd "$out"

# The jobs, one line each (program, tab, instance); a job's line number is
# its sequence number in the joblog.
tab=$'\t'
jobs=()
for program in opt3 opt2; do
  for name in "${names[@]}"; do
    jobs+=("$program$tab$name")
    rm -rf -- "$name-$program" "$name-$program.png"
    mkdir -- "$name-$program"
    cp -- "$stage/$name.dis" "$stage/$name.xy" "$name-$program/"
  done
done
printf '%s\n' "${jobs[@]}" > "$work/jobs.txt"

# A job runs in the work folder: everything it reads and writes lies
# under it, so that GNU parallel can send and return it to another host.
one() {  # program instance; prints program, instance, runs/s, best, mean, tab-separated
  set -euo pipefail
  local program=$1 name=$2 status=0 line
  # On this machine the work folder is OUT itself, on a host a folder of
  # its own that GNU parallel fills and empties.
  [ "${PARALLEL_SSHLOGIN:-:}" != : ] || cd -- "$out"
  cd -- "$name-$program"
  "$bin/$program" --runs "$runs" --seed "$seed" --threads 1 --csv "$name.csv" --plot "../$name-$program.png" \
    -- "$name.lst" "$name.sol" "$name.dis" "$name.xy" > summary.txt || status=$?
  local rate best mean
  rate=$(sed -n 's/.* threads\?, \([0-9.]*\) runs per second$/\1/p' summary.txt)
  best=$(sed -n 's/^best cost \([0-9-]*\),.*/\1/p' summary.txt)
  mean=$(sed -n 's/^local optima: mean \([0-9.-]*\),.*/\1/p' summary.txt)
  # A batch without a summary failed, whatever its exit code.
  [ -n "$best" ] || [ "$status" -ne 0 ] || status=1
  if [ "$status" -ne 0 ]; then
    # The program's own words (a refusal, "No plot: ...") go to stderr.
    while IFS= read -r line; do printf '%s %s: %s\n' "$program" "$name" "$line"; done < summary.txt >&2
    return "$status"
  fi
  printf '%s\t%s\t%s\t%s\t%s\n' "$program" "$name" "$rate" "$best" "$mean"
}
export -f one
export bin runs seed out

read -r -a user_opts <<< "${PARALLEL_OPTS:-}"
opts=(--will-cite --joblog "$out/joblog.txt" --colsep '\t')
hosts=false
for word in "${user_opts[@]}"; do
  case $word in -S | --sshlogin | --sshlogin=* | --slf | --sshloginfile | --sshloginfile=* | -S?*) hosts=true ;; esac
done
timeout=${TIMEOUT:-}
if $hosts; then
  # Shared connections: sshd takes 10 sessions on one (MaxSessions), so
  # every 8 job slots share one, opened one at a time, since sshd drops
  # new connections at a burst of 10 handshakes (MaxStartups); each saves
  # a handshake too. Keep-alives end a job on a host that stops
  # answering; every failed job attempt is noted with its host, which
  # --retries would otherwise hide.
  mkdir "$work/ssh"
  cat > "$work/ssh.sh" <<EOF
#!/usr/bin/env bash
ssh=(${PARALLEL_SSH:-ssh})
if [ -n "\${PARALLEL_SSHLOGIN:-}" ]; then
  key=\$(printf '%s' "\$PARALLEL_SSHLOGIN" | md5sum)
  key=\${key%% *}-\$((\${PARALLEL_JOBSLOT:-0} / 8))
else
  # GNU parallel's own test of how many logins a host takes at once
  key=\$("\${ssh[@]}" -o ControlPath=%C -G "\$@" | sed -n 's/^controlpath //p')-test
fi
socket=$(printf %q "$work/ssh")/\$key
ssh+=(-o ControlPath="\$socket"
  -o ServerAliveInterval=5 -o ServerAliveCountMax=3 -o ConnectTimeout=10 -o BatchMode=yes)
if [ ! -S "\$socket" ]; then
  {
    flock 9
    [ -S "\$socket" ] || "\${ssh[@]}" -o ControlMaster=yes -o ControlPersist=60 -fN "\$@"
  } 9> "\$socket.lock"
fi
"\${ssh[@]}" -o ControlMaster=no "\$@"
status=\$?
if [ \$status -ne 0 ] && [[ "\$*" == *GNU_Parallel_worker* ]]; then echo "\${PARALLEL_SSHLOGIN:-\$1} \$status" >> $(printf %q "$work/attempts.txt"); fi
exit \$status
EOF
  chmod +x "$work/ssh.sh"
  opts+=(--ssh "$work/ssh.sh" --env one --env bin --env runs --env seed --workdir ... --cleanup
    --transferfile '{2}-{1}/{2}.dis' --transferfile '{2}-{1}/{2}.xy' --return '{2}-{1}' --return '{2}-{1}.png')
  timeout=${timeout:-3600}
fi
[ -z "$timeout" ] || opts+=(--timeout "$timeout")

status=0
parallel "${opts[@]}" "${user_opts[@]}" one '{1}' '{2}' :::: "$work/jobs.txt" > "$out/results.txt" || status=$?

declare -A result=()
while IFS=$'\t' read -r program name rate best mean; do
  result[$program$tab$name]="$rate $best $mean"
done < "$out/results.txt"

# Failed jobs from the joblog: Seq Host Starttime JobRuntime Send Receive
# Exitval Signal Command, tab-separated.
declare -A failed=()
failed_hosts=()
while IFS=$'\t' read -r seq host _ _ _ _ exitval signal _; do
  [[ $seq =~ ^[0-9]+$ ]] || continue
  [ "$exitval" = 0 ] && [ "$signal" = 0 ] && continue
  [ "$host" = : ] && host=local
  why="exit code $exitval"
  [ "$signal" = 0 ] || why="signal $signal"
  job=${jobs[seq - 1]}
  failed[$job]="failed on $host ($why)"
  echo "$me: ${job/$tab/ } failed on $host ($why)" >&2
  [[ " ${failed_hosts[*]} " == *" $host "* ]] || failed_hosts+=("$host")
done < "$out/joblog.txt"
# With --retries the joblog keeps a job's last attempt only.
if [ -f "$work/attempts.txt" ]; then
  while read -r host code; do
    [[ " ${failed_hosts[*]} " == *" $host "* ]] ||
      echo "$me: a job failed on $host (exit code $code) and was run again" >&2
  done < <(sort -u "$work/attempts.txt")
fi
# A job that never got a joblog line (parallel stopped early) failed too.
for job in "${jobs[@]}"; do
  if [ -z "${failed[$job]+set}" ] && [ -z "${result[$job]+set}" ]; then
    failed[$job]="no result"
    echo "$me: ${job/$tab/ } gave no result" >&2
  fi
done

echo "| instance | nodes | optimum | 3-OPT best | gap | 3-OPT mean | 3-OPT runs/s | 2-OPT best | gap | 2-OPT mean | 2-OPT runs/s |"
echo "|---|---|---|---|---|---|---|---|---|---|---|"
for name in "${names[@]}"; do
  n=$(sed -n 2p "$stage/$name.dis" | tr -d '\r ')
  opt=${optimum[$name]:-}
  row="| $name | $n | ${opt:--}"
  for program in opt3 opt2; do
    if [ -n "${failed[$program$tab$name]+set}" ]; then
      row="$row | ${failed[$program$tab$name]} | - | - | -"
      continue
    fi
    read -r rate best mean <<< "${result[$program$tab$name]}"
    gap=-
    [ -n "$opt" ] && gap=$(awk -v b="$best" -v o="$opt" 'BEGIN { printf "%.2f %%", 100 * (b - o) / o }')
    row="$row | $best | $gap | $mean | $rate"
  done
  echo "$row |"
done

if [ ${#failed[@]} -gt 0 ]; then
  on=$(IFS=,; echo "${failed_hosts[*]}")
  echo "$me: ${#failed[@]} of ${#jobs[@]} jobs failed${on:+, on ${on//,/, }}; their rows are marked, the joblog is $out/joblog.txt" >&2
  exit 1
fi
[ "$status" -eq 0 ] || { echo "$me: GNU parallel ended with exit code $status" >&2; exit 1; }
