#include "editor/re_base_instance.h"

#include "editor/re_main.h"
#include "editor/re_settings.h"
#include "editor/re_utility.h"

#include "engine/core/app.h"
#include "engine/gui/gui.h"

void REBaseInstance::_DrawInspectorHeader(const std::string& inspectorName) {
    const float W = static_cast<float>(engine::App::screenWidth());
    const float H = static_cast<float>(engine::App::screenHeight());
    engine::GuiRect bar{W - (RESettings::HierarchyWidth + RESettings::InspectorWidth),
                        H - RESettings::InspectorHeight, RESettings::InspectorWidth,
                        RESettings::WindowHeaderHeight};
    engine::gui::beginArea(bar, "InspectorHeader");
    engine::gui::beginHorizontal();
    REUtility::Label(inspectorName, RESettings::LabelSelectedStyle());
    if (engine::gui::layoutButton("_", 24)) {
        std::weak_ptr<REBaseInstance> self = weak_from_this();
        if (REMain* main = REMain::Instance)
            main->PendingGUIOperations.push_back([self] {
                if (auto o = self.lock())
                    if (REMain* m = REMain::Instance) m->UnselectObjectIfSelected(o);
            });
    }
    engine::gui::endHorizontal();
    engine::gui::endArea();
}

void REBaseInstance::_OnClickedInHeirarchy() {
    std::weak_ptr<REBaseInstance> self = weak_from_this();
    if (REMain* main = REMain::Instance)
        main->PendingGUIOperations.push_back([self] {
            if (auto o = self.lock())
                if (REMain* m = REMain::Instance) m->SetSelectedHeirarchyObject(o);
        });
}

bool REBaseInstance::_IsSelectedInHierarchy() {
    REMain* main = REMain::Instance;
    return main && main->IsObjectSelected(shared_from_this());
}
