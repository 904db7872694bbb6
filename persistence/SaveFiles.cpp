#include "persistence/SaveFiles.h"

namespace wp {

namespace {
SaveFiles* installed = nullptr;
}

void SaveFiles::Install(SaveFiles* files) {
    installed = files;
}
SaveFiles* SaveFiles::Get() {
    return installed;
}

}  // namespace wp
