/*
 * Checks which files the content service hands out from a scratch folder and which requests it
 * refuses. The fixture lays out a root with data, covers and symbolic links, plus a folder outside
 * it, and then opens the service on that root. One test walks through paths that stay inside or
 * lead out, the other through cover lookups with and without a token.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "server/service/ContentFiles.h"
#include "tests/support/ScratchFolder.h"

namespace fs = std::filesystem;

namespace {

class ContentFilesTest : public ::testing::Test {
 protected:
  void SetUp() override {
    const fs::path root = folder.path() / "content";
    fs::create_directories(root / "data" / "Samples");
    fs::create_directories(root / "covers");
    fs::create_directories(folder.path() / "outside");
    Write(root / "data" / "Samples" / "Electric Piano.zip", "zip");
    Write(root / "data" / "Configs.json", "{}");
    Write(root / "secret.txt", "inside the root, outside data");
    Write(folder.path() / "outside" / "passwd", "outside");
    // Cover files are named title_artist with the spaces taken out; a picture for the artist alone
    // has nothing before the underscore.
    Write(root / "covers" / "MySong_TheBand.png", "png");
    Write(root / "covers" / "_TheBand.png", "artist");
    fs::create_symlink(folder.path() / "outside" / "passwd", root / "data" / "link-out");
    fs::create_symlink(folder.path() / "outside", root / "data" / "dir-out");
    // This link ends inside the root and is served, unlike the two above.
    fs::create_symlink(root / "data" / "Configs.json", root / "data" / "link-in");
    // Opened last, once the tree exists. With this token setting, covers are given without one.
    files.emplace(root, "");
  }
  static void Write(const fs::path& path, const std::string& text) { std::ofstream(path) << text; }

  testsupport::ScratchFolder folder;
  std::optional<server::ContentFiles> files;
};

TEST_F(ContentFilesTest, ServesFilesUnderDataAndNothingThatLeadsOutOfTheRoot) {
  // The explicit length 14 keeps the zero byte: 12 characters of "Configs.json", the zero and the
  // x. Cut at the zero, the name would match a real file.
  const struct {
    std::string path;
    int status;
  } cases[] = {
      {"Samples/Electric Piano.zip", 200},
      {"Configs.json", 200},
      {"link-in", 200},
      {"../secret.txt", 404},  // inside the root, but through ".."
      {"Samples/../Configs.json", 404},
      {"..\\secret.txt", 404},
      {"/etc/passwd", 404},
      {"\\etc\\passwd", 404},
      {"link-out", 404},
      {"dir-out/passwd", 404},
      {"Samples", 404},
      {"missing.json", 404},
      {std::string("Configs.json\0x", 14), 404},
      {"", 404},
  };
  for (const auto& c : cases) EXPECT_EQ(files->Data(c.path).status, c.status) << c.path;
  const server::Reply zip = files->Data("Samples/Electric Piano.zip");
  EXPECT_EQ(zip.body, "zip");
  EXPECT_EQ(zip.content_type, "application/zip");
}

TEST_F(ContentFilesTest, FindsCoversByTheGamesKeyAndChecksTheToken) {
  EXPECT_EQ(files->Cover("The Band", "My Song", "").body, "png");
  EXPECT_EQ(files->Cover("The Band", std::nullopt, "").body, "artist");
  // A title without an artist is a bad request, while an unknown artist is merely not found.
  EXPECT_EQ(files->Cover(std::nullopt, "My Song", "").status, 400);
  EXPECT_EQ(files->Cover("Nobody", std::nullopt, "").status, 404);
  EXPECT_EQ(files->Cover("../../outside/passwd", std::nullopt, "").status, 404);
  EXPECT_EQ(files->Cover("x/..", "..", "").status, 404);

  const server::ContentFiles guarded(folder.path() / "content", "s3cret");
  // The cover exists, as the first lookup showed, so only the token can cause the refusal.
  EXPECT_EQ(guarded.Cover("The Band", "My Song", "").status, 401);
  EXPECT_EQ(guarded.Cover("The Band", "My Song", "guess").status, 401);
  EXPECT_EQ(guarded.Cover("The Band", "My Song", "s3cret").status, 200);
}

}  // namespace
