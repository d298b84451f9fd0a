/*
 * Keeps player records, rankings, challenge entries and sign-in names in a database chosen by url
 * prefix, with the same SQL for either engine. Changes go through Write, which runs them as one
 * transaction and then raises the counters that tell how old a copied read is. Login and Update
 * work as a pair: Login notes which revision a device was handed, and Update lets that device take
 * over only while the revision still stands. Reads of one statement mostly use QueryOnce; Dump
 * needs one Read so that its tables agree.
 */
#include "server/store/Store.h"

#include <algorithm>
#include <limits>

#include "server/store/Migrations.h"

namespace server {
namespace {

// The highest total in a bucket. The top bucket ends at the largest total there is (its next
// bucket's start would not fit in 64 bits).
std::int64_t LastTotalOf(std::int64_t bucket) {
  constexpr std::int64_t kLargest = std::numeric_limits<std::int64_t>::max();
  // Dividing first keeps the product below from overflowing. With a width of 100, bucket 3 would
  // end at 4 * 100 - 1 = 399.
  return bucket >= kLargest / Store::kRankingBucketPoints ? kLargest
                                                          : (bucket + 1) * Store::kRankingBucketPoints - 1;
}

void WriteSongScores(SqlSession& session, const PlayerCopy& copy, std::int64_t now_ms) {
  for (const SongScore& song : copy.songs) {
    if (song.score <= 0) continue;  // a finish without points ranks nobody
    // An equal score changes nothing, so the earlier time stands and keeps its lead in
    // SongRanking: after a best of 500, another 500 is ignored and 510 replaces both score and
    // time.
    session.Execute(
        "INSERT INTO song_bests (song, account, score, achieved, name, exp) VALUES ($1, $2, $3, $4, $5, $6)"
        " ON CONFLICT (song, account) DO UPDATE SET score = excluded.score, achieved = excluded.achieved"
        " WHERE excluded.score > song_bests.score",
        {std::int64_t{song.song}, copy.account, song.score, now_ms, copy.name, copy.exp});
  }
  // The boards show the account as it is now, not as it was at its best run.
  session.Execute("UPDATE song_bests SET name = $2, exp = $3 WHERE account = $1",
                  {copy.account, copy.name, copy.exp});
}

}  // namespace

Store::Store(std::unique_ptr<Database> database) : database_(std::move(database)) {
  // Runs before any other statement of the store; if it throws, no Store comes into being.
  Migrate(*database_);
}

LoginOutcome Store::Login(const PlayerCopy& sent, std::int64_t now_ms) {
  LoginOutcome outcome;
  WriteAccounts([&](SqlSession& session) {
    // The insert itself decides whether the account is new: one row means it was stored, zero that
    // a copy exists. Asking first would let two devices logging in at once both find nothing.
    const std::int64_t inserted = session.Execute(
        "INSERT INTO accounts (account, record, index_update, writer, revision, name, exp, total_ranking,"
        " total_star, total_crown) VALUES ($1, $2, $3, $4, 1, $5, $6, $7, $8, $9)"
        " ON CONFLICT (account) DO NOTHING",
        {sent.account, sent.record, sent.index_update, sent.writer, sent.name, sent.exp, sent.total_ranking,
         sent.total_star, sent.total_crown});
    if (inserted == 1) {
      WriteSongScores(session, sent, now_ms);
      outcome = {true, sent.record};
      return;
    }
    const SqlRows rows =
        session.Query("SELECT record, revision FROM accounts WHERE account = $1", {sent.account});
    const SqlRow& copy = rows.at(0);
    // A device has one handout per account, and a later login replaces its revision. Update
    // compares it with the account's current one, so any update stored in between makes the
    // handout worthless.
    session.Execute(
        "INSERT INTO handouts (account, device, revision) VALUES ($1, $2, $3)"
        " ON CONFLICT (account, device) DO UPDATE SET revision = excluded.revision",
        {sent.account, sent.writer, copy.Int(1)});
    outcome = {false, copy.Text(0)};
  });
  return outcome;
}

// Example: device B logs in at revision 7 and is handed that copy. If B updates next with the same
// index_update, it becomes the writer and the revision goes to 8. If device A updates first, the
// revision is already 8, B's handout still says 7, and B gets kConflict.
UpdateOutcome Store::Update(const PlayerCopy& sent, std::int64_t now_ms) {
  UpdateOutcome outcome = UpdateOutcome::kStored;
  WriteAccounts([&](SqlSession& session) {
    // The same device going on from its own copy, or the first update after a device took the copy
    // that "Login" handed it; anything else would overwrite progress it has not seen.
    const std::int64_t stored = session.Execute(
        "UPDATE accounts SET record = $2, index_update = $3, writer = $4, revision = revision + 1,"
        " name = $5, exp = $6, total_ranking = $7, total_star = $8, total_crown = $9"
        " WHERE account = $1 AND ((writer = $4 AND $4 <> '' AND index_update <= $3)"
        " OR (writer <> $4 AND index_update = $3 AND EXISTS (SELECT 1 FROM handouts"
        " WHERE handouts.account = $1 AND handouts.device = $4 AND handouts.revision = accounts.revision)))",
        {sent.account, sent.record, sent.index_update, sent.writer, sent.name, sent.exp, sent.total_ranking,
         sent.total_star, sent.total_crown});
    if (stored == 1) {
      WriteSongScores(session, sent, now_ms);
      return;
    }
    // Zero changed rows can mean a refused device or no account at all; asking within the same
    // transaction tells them apart.
    const bool exists = !session.Query("SELECT 1 FROM accounts WHERE account = $1", {sent.account}).empty();
    outcome = exists ? UpdateOutcome::kConflict : UpdateOutcome::kNoCopy;
  });
  return outcome;
}

void Store::DeleteAccount(const std::string& account) {
  // The handouts must go with the account: a new account of the same name starts again at revision
  // 1, which an old handout could match.
  WriteAccounts([&](SqlSession& session) {
    session.Execute("DELETE FROM accounts WHERE account = $1", {account});
    session.Execute("DELETE FROM handouts WHERE account = $1", {account});
    session.Execute("DELETE FROM song_bests WHERE account = $1", {account});
  });
}

std::vector<RankedPlayer> Store::GlobalRanking(std::int64_t skip, std::int64_t limit) {
  std::vector<RankedPlayer> players;
  for (const SqlRow& row :
       database_->QueryOnce("SELECT account, name, exp, total_ranking, total_star, total_crown"
                            " FROM accounts ORDER BY total_ranking DESC, account"
                            " LIMIT $1 OFFSET $2",
                            {limit, skip}))
    players.push_back({row.Text(0), row.Text(1), row.Int(2), row.Int(3), row.Int(4), row.Int(5)});
  return players;
}

std::int64_t Store::GlobalPlaceOf(std::int64_t total_ranking) {
  // The buckets above the player's, then the players above it in its own bucket.
  const std::int64_t bucket = RankingBucketOf(total_ranking);
  // Counting single accounts is confined to one bucket; the rest comes from stored sums. With 40
  // players in higher buckets and 2 above the total in its own, the place is 43. Equal totals
  // share a place, and the total need not belong to a stored account.
  const SqlRows rows = database_->QueryOnce(
      "SELECT (SELECT COALESCE(SUM(players), 0) FROM ranking_buckets WHERE bucket > $2)"
      " + (SELECT COUNT(*) FROM accounts WHERE total_ranking > $1 AND total_ranking <= $3)",
      {total_ranking, bucket, LastTotalOf(bucket)});
  return 1 + rows.at(0).Int(0);
}

RankingBucket Store::RankingBucketAt(std::int64_t bucket) {
  // One statement, so that both parts are of one moment: the sum above (tagged 0), then the totals.
  RankingBucket read;
  // The sum yields a row even when no bucket matches, so players_above is set each time. The tag,
  // not the row order, tells the two kinds apart.
  for (const SqlRow& row :
       database_->QueryOnce("SELECT 0, COALESCE(SUM(players), 0) FROM ranking_buckets WHERE bucket > $1"
                            " UNION ALL SELECT 1, total_ranking FROM accounts"
                            " WHERE total_ranking >= $2 AND total_ranking <= $3",
                            {bucket, bucket * kRankingBucketPoints, LastTotalOf(bucket)})) {
    if (row.Int(0) == 0)
      read.players_above = row.Int(1);
    else
      read.totals.push_back(row.Int(1));
  }
  // PlaceOf searches by halves and needs ascending totals; the query promises no order.
  std::sort(read.totals.begin(), read.totals.end());
  return read;
}

std::int64_t RankingBucket::PlaceOf(std::int64_t total_ranking) const {
  // With 40 players above and totals 210, 250, 250, 270, a total of 250 has one entry past its
  // upper bound, so its place is 42. This agrees with GlobalPlaceOf for a total from this bucket.
  return 1 + players_above + (totals.end() - std::upper_bound(totals.begin(), totals.end(), total_ranking));
}

std::vector<SongBest> Store::SongRanking(int song, std::int64_t limit) {
  std::vector<SongBest> bests;
  for (const SqlRow& row :
       database_->QueryOnce("SELECT account, name, exp, score FROM song_bests WHERE song = $1"
                            " ORDER BY score DESC, achieved, account LIMIT $2",
                            {std::int64_t{song}, limit}))
    bests.push_back({row.Text(0), row.Text(1), row.Int(2), row.Int(3)});
  return bests;
}

void Store::RecordSongScore(int song, const SongBest& best, std::int64_t now_ms) {
  Write([&](SqlSession& session) {
    // Unlike WriteSongScores, this changes name and exp only together with a better score, and
    // only in this song's row.
    session.Execute(
        "INSERT INTO song_bests (song, account, score, achieved, name, exp) VALUES ($1, $2, $3, $4, $5, $6)"
        " ON CONFLICT (song, account) DO UPDATE SET score = excluded.score, achieved = excluded.achieved,"
        " name = excluded.name, exp = excluded.exp WHERE excluded.score > song_bests.score",
        {std::int64_t{song}, best.account, best.score, now_ms, best.name, best.exp});
  });
}

void Store::AddChallengeEntry(const std::string& day, const ChallengeEntry& entry, std::int64_t now_ms) {
  Write([&](SqlSession& session) {
    // A player has one row per day. A score that is not higher leaves the whole row as it was,
    // name and sub included.
    session.Execute(
        "INSERT INTO challenge_entries (day, player, name, sub, score, achieved) VALUES ($1, $2, $3, $4, $5, "
        "$6)"
        " ON CONFLICT (day, player) DO UPDATE SET name = excluded.name, sub = excluded.sub,"
        " score = excluded.score, achieved = excluded.achieved WHERE excluded.score > "
        "challenge_entries.score",
        {day, entry.player, entry.name, entry.sub, entry.score, now_ms});
  });
}

std::vector<ChallengeEntry> Store::ChallengeList(const std::string& day, std::int64_t limit) {
  std::vector<ChallengeEntry> entries;
  database_->Read([&](SqlSession& session) {
    const SqlRows rows = session.Query(
        "SELECT player, name, sub, score FROM challenge_entries WHERE day = $1"
        " ORDER BY score DESC, achieved, player LIMIT $2",
        {day, limit});
    for (const SqlRow& row : rows) entries.push_back({row.Text(0), row.Text(1), row.Text(2), row.Int(3)});
  });
  return entries;
}

std::string Store::IdpSignIn(const std::string& name, const std::string& new_id) {
  std::string id;
  Write([&](SqlSession& session) {
    // The first sign-in under a name fixes its id, and later ones get that id back while new_id is
    // discarded. Reading after the insert also covers two first sign-ins at once: both return the
    // id that was stored.
    session.Execute("INSERT INTO idp_accounts (name, id) VALUES ($1, $2) ON CONFLICT (name) DO NOTHING",
                    {name, new_id});
    id = session.Query("SELECT id FROM idp_accounts WHERE name = $1", {name}).at(0).Text(0);
  });
  return id;
}

std::optional<IdpAccount> Store::IdpFind(const std::string& id) {
  std::optional<IdpAccount> account;
  database_->Read([&](SqlSession& session) {
    const SqlRows rows = session.Query("SELECT name FROM idp_accounts WHERE id = $1", {id});
    // An unknown id is an ordinary outcome and leaves the result empty.
    if (!rows.empty()) account = IdpAccount{id, rows[0].Text(0)};
  });
  return account;
}

std::vector<IdpAccount> Store::IdpOthers(const std::string& id, std::int64_t limit) {
  std::vector<IdpAccount> accounts;
  database_->Read([&](SqlSession& session) {
    const SqlRows rows = session.Query(
        "SELECT id, name FROM idp_accounts WHERE id <> $1 ORDER BY name, id LIMIT $2", {id, limit});
    for (const SqlRow& row : rows) accounts.push_back({row.Text(0), row.Text(1)});
  });
  return accounts;
}

std::string Store::Dump() {
  std::string dump;
  // Writes the table name on a line, then a line per row with '|' after each value. NULL looks
  // like empty text and values are not escaped. The width must match the columns selected, as a
  // larger one makes Text throw.
  auto add = [&dump](const SqlRows& rows, std::size_t width, const char* table) {
    dump += table;
    dump += '\n';
    for (const SqlRow& row : rows) {
      for (std::size_t c = 0; c < width; ++c) (dump += row.Text(c)) += '|';
      dump += '\n';
    }
  };
  // Each query is sorted, so that equal contents give equal text whatever order the rows were
  // written in.
  database_->Read([&](SqlSession& session) {
    add(session.Query("SELECT account, record, index_update, writer, revision, name, exp, total_ranking,"
                      " total_star, total_crown FROM accounts ORDER BY account",
                      {}),
        10, "accounts");
    add(session.Query("SELECT account, device, revision FROM handouts ORDER BY account, device", {}), 3,
        "handouts");
    add(session.Query(
            "SELECT song, account, score, achieved, name, exp FROM song_bests ORDER BY song, account", {}),
        6, "song_bests");
    add(session.Query("SELECT day, player, name, sub, score, achieved FROM challenge_entries"
                      " ORDER BY day, player",
                      {}),
        6, "challenge_entries");
    add(session.Query("SELECT name, id FROM idp_accounts ORDER BY id", {}), 2, "idp_accounts");
    // Buckets with no players are left out, so one that has emptied dumps like one that was never
    // used.
    add(session.Query("SELECT bucket, players FROM ranking_buckets WHERE players <> 0 ORDER BY bucket", {}),
        2, "ranking_buckets");
  });
  return dump;
}

std::unique_ptr<Store> OpenStore(const StoreSettings& settings) {
  const std::string& url = settings.url;
  if (url.rfind("sqlite:", 0) == 0) {
    // Drops the 7 characters of "sqlite:", so sqlite:data/x.db opens data/x.db. For SQLite the
    // pool size counts the readers beside the one writer; for PostgreSQL it counts all
    // connections.
    const std::string path = url.substr(7);
    if (path.empty()) throw DatabaseError("--db sqlite: needs a file path (sqlite:PATH)");
    return std::make_unique<Store>(OpenSqlite({path, settings.sqlite_full_sync, settings.pool_size}));
  }
  if (url.rfind("postgresql://", 0) == 0 || url.rfind("postgres://", 0) == 0)
    return std::make_unique<Store>(OpenPostgres({url, settings.pool_size}));
  throw DatabaseError("--db must be sqlite:PATH or a postgresql:// address");
}

void Store::WriteAccounts(const std::function<void(SqlSession&)>& work) {
  // For work on the accounts table. The account counter rises even if no accounts row changed, as
  // when Login only notes a handout.
  Write(work, Touches::kAccounts);
}

void Store::Write(const std::function<void(SqlSession&)>& work, Touches touches) {
  // Counted once the transaction has ended, committed or not: a copy made from a read that began
  // before the count changed is then known to be older than every write acknowledged since.
  auto count = [&] {
    // Raised before writes_, so a thread that sees the new writes_ through an acquiring load sees
    // this count too.
    if (touches == Touches::kAccounts) account_writes_.fetch_add(1, std::memory_order_acq_rel);
    writes_.fetch_add(1, std::memory_order_acq_rel);
  };
  try {
    database_->Write(work);
  } catch (...) {
    // A failure is counted as well, since a connection lost during COMMIT leaves open whether the
    // change was stored.
    count();
    throw;
  }
  count();
}

}  // namespace server
