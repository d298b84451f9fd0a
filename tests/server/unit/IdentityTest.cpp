/*
 * Checks the signed login tokens and the key file behind them. Tokens are issued and verified on a
 * clock held in a local variable, then altered, signed with another key, meant for another app or
 * let run out, and each must give its own verdict. The key file is made, read back and then
 * refused for loose access or a wrong length.
 */
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <fstream>

#include "server/service/Identity.h"
#include "tests/support/ScratchFolder.h"

using server::TokenCheck;

namespace {

TEST(SignedTokens, AcceptOnlyTheirOwnUnexpiredTokensForThisApp) {
  std::int64_t now = 1'000'000;
  const server::SignedTokens tokens(engine::Bytes(32, 1), "lanesong", [&now] { return now; });
  const server::IssuedToken issued = tokens.Issue({"42", "Ann"});
  EXPECT_EQ(issued.expires_in, 30 * 24 * 3600);
  const server::VerifiedToken good = tokens.Verify(issued.token);
  ASSERT_EQ(good.check, TokenCheck::kValid);
  EXPECT_EQ(good.identity.subject, "42");
  EXPECT_EQ(good.identity.name, "Ann");

  std::string flipped = issued.token;
  // Picks a character that surely differs from the one there, or the token would stay valid.
  flipped.back() = flipped.back() == '0' ? '1' : '0';
  std::string other_subject = issued.token;
  other_subject[3] = other_subject[3] == 'A' ? 'B' : 'A';
  const server::SignedTokens other_key(engine::Bytes(32, 2), "lanesong", [&now] { return now; });
  // Each token has one thing wrong. The one for the other app still has 1000 ms to live, and an
  // expiry equal to `now` already counts as expired.
  const struct {
    std::string token;
    TokenCheck check;
  } cases[] = {
      {"", TokenCheck::kMalformed},
      {"no-dot", TokenCheck::kMalformed},
      {flipped, TokenCheck::kForged},
      {other_subject, TokenCheck::kForged},
      {other_key.Issue({"42", "Ann"}).token, TokenCheck::kForged},
      {tokens.IssueFor({"42", "Ann"}, "other-app", now + 1000).token, TokenCheck::kOtherAudience},
      {tokens.IssueFor({"42", "Ann"}, "lanesong", now).token, TokenCheck::kExpired},
  };
  for (const auto& c : cases) EXPECT_EQ(tokens.Verify(c.token).check, c.check) << c.token;

  now += server::SignedTokens::kLifetimeSeconds * 1000;  // the 30 days are up
  EXPECT_EQ(tokens.Verify(issued.token).check, TokenCheck::kExpired);
}

TEST(KeyFile, IsMadeOnceOwnerOnlyAndRefusedWhenOpenToOthers) {
  testsupport::ScratchFolder folder;
  std::filesystem::create_directories(folder.path());
  const std::string path = (folder.path() / "db.key").string();
  const engine::Bytes key = server::LoadOrCreateKey(path);
  EXPECT_EQ(key.size(), 32u);
  EXPECT_EQ(server::LoadOrCreateKey(path), key);
  struct stat info {};
  ASSERT_EQ(stat(path.c_str(), &info), 0);
  // The mask removes the file type bits that stat puts in the same field.
  EXPECT_EQ(info.st_mode & 0777, 0600);

  // The content is unchanged; being readable by others is enough for the refusal.
  chmod(path.c_str(), 0644);
  EXPECT_THROW(server::LoadOrCreateKey(path), std::runtime_error);
  const std::string short_key = (folder.path() / "short.key").string();
  std::ofstream(short_key) << "abc";
  // With correct access, only the length of 3 bytes instead of 32 can be the reason.
  chmod(short_key.c_str(), 0600);
  EXPECT_THROW(server::LoadOrCreateKey(short_key), std::runtime_error);
}

}  // namespace
