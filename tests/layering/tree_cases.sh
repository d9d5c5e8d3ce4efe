# The case runner of the check scripts' tests, sourced by each: $script is the check, $work the
# folder of the trees, make_tree TREE writes a tree that passes.
failures=0
n=0
fail() {
  echo "FAIL: $*"
  failures=$((failures + 1))
}

# The next case's tree, made by make_tree, with the folder of FILE in it: $tree.
new_case() {
  tree="$work/case$((++n))"
  make_tree "$tree"
  mkdir -p "$(dirname "$tree/$1")"
}

# Runs the check on TREE, which must fail and name FILE and TEXT; WHAT says what the case holds.
expect_fault() {
  local tree=$1 file=$2 text=$3 what=$4
  if "$script" "$tree" > "$tree.out"; then
    fail "$what passed"
  elif ! grep -qF "$file:" "$tree.out" || ! grep -qF "$text" "$tree.out"; then
    fail "$what: expected \"$text\", got: $(cat "$tree.out")"
  fi
}

# Ends the test: NAME is ok when no case failed.
finish() {
  [ $failures -eq 0 ] && echo "$1: ok"
  exit $((failures != 0))
}
