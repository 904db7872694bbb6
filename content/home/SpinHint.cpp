/*
 * Rewrites the text on each update: a WHEEL preference of zero gives the ready line, any other
 * value the used one.
 */
#include "content/home/SpinHint.h"

#include "engine/Components.h"
#include "engine/Element.h"
#include "engine/PreferenceStore.h"
#include "engine/Translations.h"
#include "persistence/StringData.h"

namespace wp {

void SpinHint::Update() {
    if (GetElement().GetText())
        GetElement().GetText()->text =
            PreferenceStore::GetInt(StringData::WHEEL) == 0 ? TrView(kReady) : TrView(kUsed);
}

}  // namespace wp
