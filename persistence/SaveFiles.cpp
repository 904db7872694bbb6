/*
 * Keeps a non-owning pointer to the current save files, null until Install, and a count that
 * outdates cached paths.
 */
#include "persistence/SaveFiles.h"

namespace wp {

namespace {
SaveFiles* installed = nullptr;
std::uint64_t generation = 0;
}  // namespace

void SaveFiles::Install(SaveFiles* files) {
    installed = files;
    ++generation;
}
SaveFiles* SaveFiles::Get() {
    return installed;
}
std::uint64_t SaveFiles::Generation() {
    return generation;
}

}  // namespace wp
