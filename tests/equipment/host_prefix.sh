# Sourced by the shell tests that run a program against a host prefix of their own.
# Gives: fail and $failures, a scratch folder $work (removed on exit) holding prefix/ and
# import/, VESSILO_PREFIX set to it, write_registry, and finish for the last line.

failures=0
fail() {
    echo "FAIL: $*"
    failures=$((failures + 1))
}

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
mkdir -p "$work/prefix/dosdevices" "$work/import"
export VESSILO_PREFIX=$work/prefix

# The host's registry file naming $1 as the import folder; $2, already in the file's form
# (lines ending in CR LF), goes before it.
write_registry() {
    printf 'Windows Registry Editor Version 5.00\r\n\r\n[HKEY_CURRENT_USER\\software\\norvantis\\helvor5]\r\n%s"importdir"="%s"\r\n' \
        "${2:-}" "$1" >"$work/prefix/registry.reg"
}

# Exit status 1 with the count of failures, or PASSED.
finish() {
    [ "$failures" -eq 0 ] || { echo "$failures failure(s)"; exit 1; }
    echo "PASSED"
}
