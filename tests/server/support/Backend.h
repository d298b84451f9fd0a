#pragma once
// The database the server tests run on. Each test program links one implementation: SQLite files in
// a scratch folder, or a PostgreSQL cluster that scripts/pg-temp starts for the program.
#include <memory>
#include <string>

#include "server/store/Store.h"

namespace servertest {

class Backend {
 public:
  virtual ~Backend() = default;
  virtual const char* Name() const = 0;
  // A --db address for an empty database of its own (each call a new one).
  virtual std::string FreshUrl() = 0;
  // --key-file to go with it, when the server cannot find one itself.
  virtual std::string KeyFile() = 0;
  // The first column of the first row of a test's own statement on the database at `url`.
  virtual std::string QueryOne(const std::string& url, const std::string& sql) = 0;
};

Backend& TestBackend();

}  // namespace servertest
