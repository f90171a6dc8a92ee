#include "editor/re_tile_instance.h"

#include "engine/core/game_object.h"
#include "engine/core/transform.h"

#include <algorithm>

RETileInstance::RETileInstance(std::shared_ptr<RETileData> tileData) : data(std::move(tileData)) {
    if (data) {
        data->SubscribedTiles.push_back(this);
        m_Subscribed = true;
    }
    _UpdateGUIWidgets();
}

RETileInstance::~RETileInstance() {
    Unsubscribe();
}

void RETileInstance::Unsubscribe() {
    if (!m_Subscribed || !data) return;
    std::erase(data->SubscribedTiles, static_cast<IRETileSubscriber*>(this));
    m_Subscribed = false;
}

void RETileInstance::_AddToScene(engine::GameObject* parent, engine::Vec3 position) {
    m_Parent = parent;
    m_InScene = true;
    _SetPosition(position);
}

void RETileInstance::_SetPosition(engine::Vec3 position) {
    m_Position = position;
}

void RETileInstance::_RemoveFromScene() {
    m_InScene = false;
}

engine::Vec3 RETileInstance::_GetWorldPosition() {
    if (!m_InScene) return engine::Vec3(0, 0, 0);
    engine::GameObject* p = m_Parent.get();
    return p ? p->transform()->transformPoint(m_Position) : m_Position;
}
