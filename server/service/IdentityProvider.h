#pragma once
// A sign-in service for this machine (--dev-idp): an account is a name, with no password, so the
// server only offers it on loopback. Its tokens are the ones the cloud functions accept.
#include <string>

#include "server/service/Identity.h"
#include "server/service/Reply.h"
#include "server/store/Store.h"

namespace server {

class IdentityProvider {
 public:
  IdentityProvider(Store& store, const SignedTokens& tokens);
  Reply SignIn(const std::string& body);
  // `authorization`: the Authorization header ("Bearer TOKEN").
  Reply Me(const std::string& authorization, const std::string& fields);
  Reply Friends(const std::string& authorization, const std::string& fields, const std::string& limit);
  Reply Picture(const std::string& id);

 private:
  IdpAccount Caller(const std::string& authorization);

  Store& store_;
  const SignedTokens& tokens_;
};

}  // namespace server
