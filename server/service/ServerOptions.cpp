/*
 * Turns the command line into ServerOptions, or into a help request or a one-line error.
 * ParseOptions walks the arguments once, checking each value as it meets it, and leaves the rules
 * that span several flags until the loop is over, so flags may come in any order. The first
 * problem found ends the parsing. Nothing is opened or read here.
 */
#include "server/service/ServerOptions.h"

#include <charconv>

#include "server/service/SiteInfo.h"

namespace server {
namespace {

// Both bounds are inclusive and the whole text must be the number: "8080x", " 8080" and the empty
// text give none.
std::optional<long long> Integer(const std::string& text, long long min, long long max) {
  long long value = 0;
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  if (text.empty() || error != std::errc() || end != text.data() + text.size() || value < min || value > max)
    return std::nullopt;
  return value;
}

// Keeps the order and any repeats. For "49,148" it reads 49 up to the comma at 2, restarts at 3,
// finds no further comma, reads 148 up to the end at 6, and stops with start at 7.
std::optional<std::vector<int>> SongList(const std::string& text) {
  std::vector<int> songs;
  std::size_t start = 0;
  // With <= instead of <, a trailing comma leaves an empty last piece that Integer refuses, so
  // "49," and the empty text are errors.
  while (start <= text.size()) {
    const std::size_t comma = std::min(text.find(',', start), text.size());
    const auto song = Integer(text.substr(start, comma - start), 0, 2147483647);
    if (!song) return std::nullopt;
    songs.push_back(static_cast<int>(*song));
    start = comma + 1;
  }
  return songs;
}

}  // namespace

// The defaults and flag names are typed into this text, apart from ServerOptions and ParseOptions,
// so a change there has to be repeated here.
std::string HelpText() {
  return R"(Usage: lanesong-server --db sqlite:PATH | --db postgresql://... [options]

The game's online services: cloud functions (/functions/NAME), the score server (/score/...),
remote configuration (/config/remote), location (/geo), content (/data/..., /songinfo/cover)
and, with --dev-idp, a sign-in service for this machine (/idp/...). GET /health answers without
touching the database.

  --db URL               sqlite:PATH (WAL) or a postgresql:// address (libpq)
  --bind ADDR            address to listen on (default 127.0.0.1)
  --port N               port (default 8080; 0 picks a free one). The first line on stdout is
                         "listening on http://ADDR:PORT/"
  --threads N            request threads (default 64)
  --board-cache-ms N     serve the ranking boards and the counts behind a caller's place
                         ("index_me") from memory until this server writes what they show, for
                         at most N ms (default 1000): another server's writes on the same
                         database show within N ms. 0: read every board and place from it
  --dev-idp              offer /idp/signin without passwords (loopback addresses only)
  --key-file PATH        the 32-byte token key (default: PATH.key beside a SQLite database;
                         needed with PostgreSQL, shared by every process on one database)
  --app-id ID            the X-Application-Id the game sends (default lanesong)
  --client-key KEY       the X-Client-Key the game sends; without it no cloud function answers
  --challenge-songs LIST song ids of the daily challenge, by day number (default 49,148,31)
  --rate N/S             at most N requests per S seconds per account, else per address
                         (default 0: no limit); over it: 429 with Retry-After
  --sqlite-sync MODE     normal (default: a killed process loses no commit) or full (also
                         survives a power cut)
  --remote-config FILE   JSON object whose members /config/remote hands out, in file order
  --geo "Country,CC"     /geo answers "success" with these, else "fail"
  --content DIR          serve DIR/data read-only under /data/ and DIR/covers as covers
  --cover-token TOKEN    the "basicToken" header /songinfo/cover demands (default: none)
  --help                 this text

A bad flag or database: one line on stderr, exit status 2. SIGTERM finishes the requests in
flight, then exits 0.
)";
}

bool IsLoopback(const std::string& address) {
  return address == "localhost" || address == "::1" || address.rfind("127.", 0) == 0;
}

// A flag given twice keeps its last value; for --challenge-songs the later list replaces the
// earlier one instead of extending it.
ParsedOptions ParseOptions(const std::vector<std::string>& args) {
  ServerOptions options;
  auto fail = [](std::string message) { return ParsedOptions{std::nullopt, false, std::move(message)}; };
  for (std::size_t i = 0; i < args.size(); ++i) {
    const std::string& flag = args[i];
    // Ends the parsing at once, so later arguments go unchecked, but an error in an earlier one is
    // reported instead of the help.
    if (flag == "--help" || flag == "-h") return ParsedOptions{std::nullopt, true, {}};
    // Takes no value, so it must be handled before the code below consumes the next argument.
    if (flag == "--dev-idp") {
      options.dev_idp = true;
      continue;
    }
    // The flag's name has not been looked at yet, so a misspelt flag at the very end is reported
    // as needing a value.
    if (i + 1 >= args.size())
      return fail(flag.rfind("--", 0) == 0 ? flag + " needs a value" : "unknown argument " + flag);
    // Takes the next argument whatever it looks like: in "--db --help" the database is "--help".
    // The increment makes the loop skip it.
    const std::string& value = args[++i];
    if (flag == "--db") {
      options.db = value;
    } else if (flag == "--bind") {
      options.bind = value;
    } else if (flag == "--port") {
      // 0 is allowed, as it asks for a free port.
      const auto port = Integer(value, 0, 65535);
      if (!port) return fail("--port must be 0..65535");
      options.port = static_cast<int>(*port);
    } else if (flag == "--board-cache-ms") {
      const auto age = Integer(value, 0, 3600000);
      if (!age) return fail("--board-cache-ms must be 0..3600000");
      options.board_cache_ms = *age;
    } else if (flag == "--threads") {
      const auto threads = Integer(value, 1, 1024);
      if (!threads) return fail("--threads must be 1..1024");
      options.threads = static_cast<int>(*threads);
    } else if (flag == "--challenge-songs") {
      const auto songs = SongList(value);
      if (!songs) return fail("--challenge-songs must be song ids separated by commas");
      options.challenge_songs = *songs;
    } else if (flag == "--rate") {
      const auto rate = ParseRateLimit(value);
      if (!rate) return fail("--rate must be N/S (requests per seconds) or 0");
      // ParseRateLimit gives a default RateLimit for "0", whose 0 requests mean no limit.
      options.rate = *rate;
    } else if (flag == "--sqlite-sync") {
      if (value != "normal" && value != "full") return fail("--sqlite-sync must be normal or full");
      options.sqlite_full_sync = value == "full";
    } else if (flag == "--key-file") {
      options.key_file = value;
    } else if (flag == "--app-id") {
      options.app_id = value;
    } else if (flag == "--client-key") {
      options.client_key = value;
    } else if (flag == "--remote-config") {
      options.remote_config = value;
    } else if (flag == "--geo") {
      // Called just to check the form; the text itself is kept and the answer dropped.
      if (!GeoAnswer(value)) return fail("--geo must be \"Country,CC\"");
      options.geo = value;
    } else if (flag == "--content") {
      options.content = value;
    } else if (flag == "--cover-token") {
      options.cover_token = value;
    } else {
      return fail("unknown flag " + flag + " (see --help)");
    }
  }
  // These checks wait for the end of the loop because the flags they compare may come in either
  // order, such as --dev-idp before --bind.
  if (options.db.empty()) return fail("--db sqlite:PATH or --db postgresql://... is required");
  if (options.dev_idp && !IsLoopback(options.bind))
    return fail("--dev-idp signs in without passwords: it only listens on loopback (--bind 127.0.0.1)");
  // An empty --key-file value counts as not given.
  if (options.key_file.empty()) {
    if (options.db.rfind("sqlite:", 0) != 0) return fail("--key-file is needed with PostgreSQL");
    // 7 is the length of "sqlite:", so sqlite:game.db gives game.db.key.
    options.key_file = options.db.substr(7) + ".key";
  }
  return ParsedOptions{options, false, {}};
}

}  // namespace server
