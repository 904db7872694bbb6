/*
 * Takes the first non-empty name from the environment, then the password database, then a fixed
 * word.
 */
#include "platform/services/SystemUser.h"

#include <pwd.h>
#include <unistd.h>

#include <cstdlib>

namespace wp {

std::string SystemUserName() {
    if (const char* user = std::getenv("USER"); user && *user) return user;
    if (const passwd* pw = getpwuid(getuid()); pw && pw->pw_name && *pw->pw_name) return pw->pw_name;
    return "Player";
}

}  // namespace wp
