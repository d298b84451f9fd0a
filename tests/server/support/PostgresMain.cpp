// The server tests on PostgreSQL: one cluster from scripts/pg-temp for the whole program, a new
// database in it for each fresh address. Where no cluster can start, the program says why and
// exits 77, which ctest counts as skipped.
#include <gtest/gtest.h>
#include <libpq-fe.h>
#include <unistd.h>

#include <array>
#include <atomic>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <string>

#include "tests/server/support/Backend.h"

namespace servertest {
namespace {

constexpr int kSkipped = 77;

std::string Run(const std::string& command, int& status) {
  std::string output;
  FILE* pipe = popen(command.c_str(), "r");
  if (pipe == nullptr) {
    status = -1;
    return output;
  }
  std::array<char, 512> buffer{};
  while (std::fgets(buffer.data(), buffer.size(), pipe)) output += buffer.data();
  status = pclose(pipe);
  while (!output.empty() && output.back() == '\n') output.pop_back();
  return output;
}

class PostgresBackend final : public Backend {
 public:
  // Short: the socket lives in this folder and its path has a length limit.
  PostgresBackend() : folder_("/tmp/lanesong-pg-" + std::to_string(getpid())) {}
  ~PostgresBackend() override { Stop(); }

  // Empty when the cluster runs, else the reason it does not.
  std::string Start() {
    int status = 0;
    const std::string script = std::string(LANESONG_SOURCE_DIR) + "/scripts/pg-temp";
    url_ = Run(script + " start " + folder_ + " 2>&1", status);
    if (status != 0) return url_.empty() ? "scripts/pg-temp failed" : url_;
    started_ = true;
    return {};
  }
  void Stop() {
    if (!started_) return;
    int status = 0;
    Run(std::string(LANESONG_SOURCE_DIR) + "/scripts/pg-temp stop " + folder_ + " 2>&1", status);
    started_ = false;
  }

  const char* Name() const override { return "PostgreSQL"; }
  std::string FreshUrl() override {
    const std::string name = "t" + std::to_string(++count_);
    PGconn* admin = PQconnectdb(url_.c_str());
    // A test's own database name, made of digits only: no input here.
    const std::string create = "CREATE DATABASE " + name;
    PGresult* result = PQexec(admin, create.c_str());
    const bool ok = PQresultStatus(result) == PGRES_COMMAND_OK;
    const std::string error = PQerrorMessage(admin);
    PQclear(result);
    PQfinish(admin);
    if (!ok) throw server::DatabaseError("cannot create test database: " + error);
    std::string url = url_;
    url.replace(url.find("/postgres?"), std::strlen("/postgres?"), "/" + name + "?");
    return url;
  }
  std::string QueryOne(const std::string& url, const std::string& sql) override {
    PGconn* conn = PQconnectdb(url.c_str());
    PGresult* result = PQexec(conn, sql.c_str());
    std::string value =
        PQresultStatus(result) == PGRES_TUPLES_OK && PQntuples(result) > 0 ? PQgetvalue(result, 0, 0) : "";
    PQclear(result);
    PQfinish(conn);
    return value;
  }
  std::string KeyFile() override { return folder_ + "/key" + std::to_string(++count_); }

 private:
  std::string folder_;
  std::string url_;
  bool started_ = false;
  std::atomic<int> count_{0};
};

PostgresBackend& Instance() {
  static PostgresBackend backend;
  return backend;
}

}  // namespace

Backend& TestBackend() {
  return Instance();
}

}  // namespace servertest

int main(int argc, char** argv) {
  ::testing::InitGoogleTest(&argc, argv);
  if (const std::string reason = servertest::Instance().Start(); !reason.empty()) {
    std::printf("PostgreSQL tests skipped: %s\n", reason.c_str());
    return servertest::kSkipped;
  }
  const int status = RUN_ALL_TESTS();
  servertest::Instance().Stop();
  return status;
}
