// Typed preference wrappers: one key of the preference store bound to a cached value. ZXPrefBool, Int,
// Float and String hold a simple value; ZXPrefC<T> a whole object and ZXPrefList<T> a list, both stored
// as JSON text (T converts with nlohmann::json's to_json/from_json). The Clean forms load on the first
// read, the Dirty forms when made. Objects and lists are shared: setting one that is already held does
// nothing. With autosave, every change of a list writes it at once.
#pragma once

#include "foundation/composite_format.h"
#include "foundation/editor_debug.h"
#include "foundation/event_list.h"

#include "engine/prefs/prefs.h"

#include <nlohmann/json.hpp>

#include <memory>
#include <string>
#include <string_view>
#include <typeinfo>

class ZXPref {
public:
    explicit ZXPref(std::string _key) : key(std::move(_key)) {}
    virtual ~ZXPref() = default;
    // Does nothing here, and the simple wrappers leave it so because their SetValue writes at
    // once; object and list wrappers override it.
    virtual void SaveData() {}
    bool HasKey() const { return engine::Prefs::hasKey(key); }

    std::string key;
};

// Bool, int, float and string. A set before the first read stores the new value.
template <typename V> class ZXPrefSimple : public ZXPref {
public:
    // The default goes straight into data, where it later serves as the fallback handed to the
    // store. Nothing is read or written yet.
    ZXPrefSimple(std::string _key, V defaultVal, const char* kind)
        : ZXPref(std::move(_key)), data(std::move(defaultVal)) {
        EditorDebug::Log(std::string(kind) + ": " + key + "\nDefault:" + FormatArg(data).text(""));
    }
    V Value() {
        if (firstGet) return SetUpPref();
        return data;
    }
    void SetValue(V value) {
        data = std::move(value);
        firstGet = false;
        write();
    }
    // The first-read load, also when the value was loaded already.
    V SetUpPref() {
        firstGet = false;
        // The current value is the fallback: after a load that gave 5, a reload with the key gone
        // returns 5, not the constructor's default.
        data = read(data);
        return data;
    }

protected:
    // Declared only; the specialisations below supply bool, int, float and std::string, so another
    // V fails to link once Value or SetValue is used.
    V read(const V& def) const;
    void write() const;

    bool firstGet = true;
    V data;
};

class ZXPrefBool : public ZXPrefSimple<bool> {
public:
    ZXPrefBool(std::string _key, bool defaultVal) : ZXPrefSimple(std::move(_key), defaultVal, "ZXPrefBool") {}
    static bool GetBool(std::string_view key, bool defaultVal) {
        // Only a stored 1 reads as true; 0, 2 or -1 read as false whatever the default.
        return engine::Prefs::getInt(key, defaultVal ? 1 : 0) == 1;
    }
    static void SetBool(std::string_view key, bool value) { engine::Prefs::setInt(key, value ? 1 : 0); }
};
class ZXPrefInt : public ZXPrefSimple<int> {
public:
    ZXPrefInt(std::string _key, int defaultVal) : ZXPrefSimple(std::move(_key), defaultVal, "ZXPrefInt") {}
};
class ZXPrefFloat : public ZXPrefSimple<float> {
public:
    ZXPrefFloat(std::string _key, float defaultVal)
        : ZXPrefSimple(std::move(_key), defaultVal, "ZXPrefFloat") {}
};
class ZXPrefString : public ZXPrefSimple<std::string> {
public:
    ZXPrefString(std::string _key, std::string defaultVal)
        : ZXPrefSimple(std::move(_key), std::move(defaultVal), "ZXPrefString") {}
};

// Full specialisations are ordinary functions, so each needs inline for the header to be included
// in several source files. They must also be declared before any code that would instantiate them.
template <> inline bool ZXPrefSimple<bool>::read(const bool& def) const {
    return ZXPrefBool::GetBool(key, def);
}
template <> inline void ZXPrefSimple<bool>::write() const {
    ZXPrefBool::SetBool(key, data);
}
template <> inline int ZXPrefSimple<int>::read(const int& def) const {
    return engine::Prefs::getInt(key, def);
}
template <> inline void ZXPrefSimple<int>::write() const {
    engine::Prefs::setInt(key, data);
}
template <> inline float ZXPrefSimple<float>::read(const float& def) const {
    return engine::Prefs::getFloat(key, def);
}
template <> inline void ZXPrefSimple<float>::write() const {
    engine::Prefs::setFloat(key, data);
}
template <> inline std::string ZXPrefSimple<std::string>::read(const std::string& def) const {
    return engine::Prefs::getString(key, def);
}
template <> inline void ZXPrefSimple<std::string>::write() const {
    engine::Prefs::setString(key, data);
}

namespace zxprefs_detail {
inline void warnParse(const std::string& key, const char* type, const std::string& what) {
    EditorDebug::LogWarning("SetUpPref:\"{0}\" of type {1} caught exception:\n{2}", key, type, what);
}
} // namespace zxprefs_detail

template <typename T> class ZXPrefC : public ZXPref {
public:
    explicit ZXPrefC(std::string _key, std::shared_ptr<T> defaultVal = nullptr)
        : ZXPref(std::move(_key)), data(std::move(defaultVal)) {
        EditorDebug::Log("ZXPrefC:" + key + "\n");
    }
    void SaveData() override {
        EditorDebug::Log("ZXPrefC SaveData:" + key);
        // A null object is written as the JSON text null instead of removing the key.
        engine::Prefs::setString(key, data ? nlohmann::json(*data).dump() : std::string("null"));
    }
    virtual std::shared_ptr<T> Value() = 0;
    virtual void SetValue(std::shared_ptr<T> value) {
        // Compares pointers, not contents: after editing the held object in place, passing it back
        // returns here unsaved, so call SaveData instead. An equal but separate object is stored.
        if (value == data) return;
        data = std::move(value);
        SaveData();
    }

protected:
    void load() {
        if (!engine::Prefs::hasKey(key)) return;
        try {
            // Parsing and conversion finish before the assignment, so a throw leaves the default
            // in place; so does a missing key, which returns above.
            data =
                std::make_shared<T>(nlohmann::json::parse(engine::Prefs::getString(key)).template get<T>());
        } catch (const std::exception& e) {
            zxprefs_detail::warnParse(key, typeid(T).name(), e.what());
        }
    }
    std::shared_ptr<T> data;
};

template <typename T> class ZXPrefCClean : public ZXPrefC<T> {
public:
    ZXPrefCClean(std::string _key, std::shared_ptr<T> defaultVal)
        : ZXPrefC<T>(std::move(_key), std::move(defaultVal)) {}
    std::shared_ptr<T> Value() override {
        if (firstGet) {
            firstGet = false;
            this->load();
        }
        return this->data;
    }
    void SetValue(std::shared_ptr<T> value) override {
        // Marks the value as loaded so that a later Value() keeps this very object; loading would
        // replace it with a new one parsed from the stored text.
        firstGet = false;
        ZXPrefC<T>::SetValue(std::move(value));
    }

private:
    bool firstGet = true;
};

template <typename T> class ZXPrefCDirty : public ZXPrefC<T> {
public:
    ZXPrefCDirty(std::string _key, std::shared_ptr<T> defaultVal)
        : ZXPrefC<T>(std::move(_key), std::move(defaultVal)) {
        // load is not virtual, so it can run from this constructor; the base has already set the
        // default it falls back to.
        this->load();
    }
    std::shared_ptr<T> Value() override { return this->data; }
};

// Binds a shared list to the key. With autosave, the list's change event calls SaveData on this
// wrapper through a single connection, which must end before the wrapper does.
template <typename T> class ZXPrefList : public ZXPref {
public:
    using List = EventList<T>;
    ZXPrefList(std::string _key, bool _autosave) : ZXPref(std::move(_key)), autosave(_autosave) {
        EditorDebug::Log("ZXPrefList Create:" + key);
    }
    // The list is shared and can outlive the wrapper; a change after that would call SaveData on a
    // destroyed object.
    ~ZXPrefList() override { unsubscribe(); }
    // The change handler captures this, so a copied wrapper could not take over the connection.
    ZXPrefList(const ZXPrefList&) = delete;
    ZXPrefList& operator=(const ZXPrefList&) = delete;

    void SaveData() override {
        EditorDebug::Log("ZXPrefList SaveData:" + key);
        nlohmann::json items = nlohmann::json::array();
        // With no list held, an empty array is written.
        if (data)
            for (const T& item : *data)
                items.push_back(item);
        engine::Prefs::setString(key, items.dump());
    }
    void AddAutoSave() {
        if (!autosave || !data) return;
        // Drops the former connection first, so a repeated call does not cause two writes per
        // change, and the list held before stops writing to this key.
        unsubscribe();
        m_subscription = data->OnChangeEvent.connect([this] { SaveData(); });
    }
    virtual std::shared_ptr<List> Value() = 0;
    virtual void SetValue(std::shared_ptr<List> value) {
        if (value == data) return;
        data = std::move(value);
        AddAutoSave();
        SaveData();
    }

    // Consulted when a list is connected, not at each change.
    bool autosave;

protected:
    void load() {
        std::string text = engine::Prefs::getString(key, "");
        auto list = std::make_shared<List>();
        if (!text.empty()) {
            try {
                nlohmann::json j = nlohmann::json::parse(text);
                // A missing key, empty text and JSON null all end as an empty list, and so does
                // text that fails to parse, after a warning. data is therefore never null once
                // load returns.
                if (!j.is_null()) list = std::make_shared<List>(j.template get<std::vector<T>>());
            } catch (const std::exception& e) {
                zxprefs_detail::warnParse(key, typeid(T).name(), e.what());
                list = std::make_shared<List>();
            }
        }
        data = list;
        AddAutoSave();
    }
    std::shared_ptr<List> data;

private:
    void unsubscribe() { m_subscription.disconnect(); }
    engine::ScopedConnection m_subscription;
};

template <typename T> class ZXPrefListClean : public ZXPrefList<T> {
public:
    ZXPrefListClean(std::string _key, bool _autosave) : ZXPrefList<T>(std::move(_key), _autosave) {}
    std::shared_ptr<typename ZXPrefList<T>::List> Value() override {
        // A null pointer doubles as the not-yet-loaded mark, since load leaves a list behind. A
        // list set earlier is returned without reading the store.
        if (!this->data) this->load();
        return this->data;
    }
};

template <typename T> class ZXPrefListDirty : public ZXPrefList<T> {
public:
    ZXPrefListDirty(std::string _key, bool _autosave) : ZXPrefList<T>(std::move(_key), _autosave) {
        this->load();
    }
    std::shared_ptr<typename ZXPrefList<T>::List> Value() override { return this->data; }
};

// The wrappers' equality: two absent wrappers are equal, one absent one equals nothing, otherwise they are
// equal when they hold the same object.
template <typename W> bool SamePrefValue(W* a, W* b) {
    if (!a || !b) return a == b;
    // Simple wrappers compare values, the others pointers, so two separate lists with the same
    // items differ. Clean wrappers may load from the store here.
    return a->Value() == b->Value();
}
