#pragma once
// DisableBySavegame: removes its object for good once a saved flag exists (a "new!" badge that
// goes once the player has been there). Instances whose flag does not exist yet wait in the
// process-wide `list` and are checked whenever a flag is set. Lives with its object.
#include "engine/core/Component.h"
#include "engine/core/Object.h"

#include <string>
#include <string_view>
#include <vector>

namespace engine {
class Image;
}

class DisableBySavegame : public engine::Component {
public:
    std::string id;
    engine::Ref<engine::Image> refImage;

    static const std::vector<engine::Ref<DisableBySavegame>>& list() { return s_list; }

    bool Check();
    // Stores the flag (integer 1) and removes every waiting object that it guards.
    static void SetID(std::string_view id);

    void VisitFields(engine::FieldArchive& a) override;

protected:
    void OnStarted() override;

private:
    static inline std::vector<engine::Ref<DisableBySavegame>> s_list;
};
