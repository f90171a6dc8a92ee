// ObjectActivator<T>: one static call opens every live component of type T, or, when none lives yet
// (`Activate(false)`), the next one that wakes. PopUpActivator<T> is the same for pop-ups.
#pragma once

#include "foundation/event_list.h"

#include "engine/core/component.h"

template <typename T> class ObjectActivator : public engine::Component {
public:
    static inline bool activate = false;
    static inline typename EventList<int>::Event OnOpenInvoke;

    static void Activate() { Activate(false); }
    static void Activate(bool showNow) {
        if (!showNow) activate = true;
        OnOpenInvoke.Raise();
    }

    void Awake() override {
        m_subscription = OnOpenInvoke.Subscribe([this] { Open(); });
        if (activate) Open();
    }
    void OnDestroy() override { OnOpenInvoke.Unsubscribe(m_subscription); }
    virtual void Open() { activate = false; }

private:
    int m_subscription = 0;
};

template <typename T> class PopUpActivator : public ObjectActivator<T> {
public:
    void Open() override { ObjectActivator<T>::Open(); }
};
