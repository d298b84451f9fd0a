# Sourced by the test scripts that read the shared test data (the LANESONG_TESTDATA_DIR setting).
# `require_testdata PATH` ends the script as skipped (exit 77, ctest's SKIP_RETURN_CODE) with a
# message naming PATH when it is missing, so a clone without the data passes with those tests listed
# as skipped instead of counting them as passed.
require_testdata() {
  if [ ! -e "$1" ]; then
    echo "SKIPPED: no shared test data at $1 (the LANESONG_TESTDATA_DIR setting names the folder)"
    exit 77
  fi
}
