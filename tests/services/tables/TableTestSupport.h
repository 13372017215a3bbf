// Shared pieces of the table loader tests: sample row types and categories, an in-memory table
// bundle, a manual delay clock and an event recorder.
#pragma once

#include "kernel/event/IEventManager.h"
#include "kernel/module/FrameworkBoot.h"
#include "services/ServiceModules.h"
#include "services/records/AttributeManager.h"
#include "services/tables/TableConfigAttribute.h"
#include "services/tables/TableConfigHelper.h"
#include "services/tables/TablePathConfig.h"
#include "services/tables/TableText.h"

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace Quillborne::Framework::TableConfig::Samples {

class LevelTableConfig final : public TableConfigRow {
public:
    int Level = 0;
    std::string Name;
    // Left out of JsonFields, so the parser never fills it.
    int Doubled = 0;  // derived in Reset
    void Reset() override { Doubled = Level * 2; }
    // The base list comes first and brings in the Id that lookups use; the row's own fields
    // follow.
    static constexpr auto JsonFields = Json::Fields(TableConfigRow::JsonFields, Json::Field("Level", &LevelTableConfig::Level),
                                                    Json::Field("Name", &LevelTableConfig::Name));
};

class AdTableConfig final : public TableConfigRow {
public:
    std::string Place;
    static constexpr auto JsonFields = Json::Fields(TableConfigRow::JsonFields, Json::Field("Place", &AdTableConfig::Place));
};

class ShopTableConfig final : public TableConfigRow {
public:
    int Price = 0;
    static constexpr auto JsonFields = Json::Fields(TableConfigRow::JsonFields, Json::Field("Price", &ShopTableConfig::Price));
};

// Counts its finishes, so tests see which tables a finish reached.
template <typename T>
class CountingCategory : public ATableConfigCategory<T> {
public:
    // Replaces the finish hook with a bare count, so it runs no finishing work of its own.
    void FinallyFun() override { ++s_finished; }
    // There is one counter for each row type T, shared by the whole process. The fixture sets the
    // counters back to zero before each test.
    static inline int s_finished = 0;
};
// The mark is put on a concrete class, so each table gets a named category of its own. The row
// type passed on as T also selects the counter.
class LevelTableConfigCategory final : public CountingCategory<LevelTableConfig> {};
class AdTableConfigCategory final : public CountingCategory<AdTableConfig> {};
class ShopTableConfigCategory final : public CountingCategory<ShopTableConfig> {};

// Carries the mark but is no category: discovery must refuse it.
class NotACategory {};

inline const AttributeLibrary& SampleLibrary()
{
    // Built once, on the first call, and shared by later tests. NotACategory is left out on
    // purpose, since its mark would make every init load fail.
    static const AttributeLibrary library = [] {
        AttributeLibrary lib("Quillborne.Framework.TableConfig.Samples");
        lib.Mark<LevelTableConfigCategory>(TableConfigAttribute());
        lib.Mark<AdTableConfigCategory>(TableConfigAttribute());
        lib.Mark<ShopTableConfigCategory>(TableConfigAttribute());
        return lib;
    }();
    return library;
}

// A table text as the packer writes it: header, then the (encrypted) body.
inline std::string PackText(const std::string& name, const std::string& plain, bool encrypt = true)
{
    // The body is encoded first and the header put in front of the result, so a reader has to cut
    // the header before it decodes.
    return TableText::AddHeader(encrypt ? TableText::EncodeBody(plain) : plain, name);
}

// An in-memory bundle; asynchronous loads complete when the test says so.
class MemoryBundleSource final : public ITableBundleSource {
public:
    // What the next load hands out. Tests edit it directly, for instance to clear the texts or
    // name the tables to preload.
    TableJsonConfig config;
    bool fail = false;
    bool deferred = false;
    // Loads held back while deferred is set, in the order they were asked for.
    std::vector<std::function<void()>> pending;
    // Paths passed to LoadAsync(), including those of loads that fail; direct calls of Load() are
    // not recorded.
    std::vector<std::string> requested;

    void Add(const std::string& name, const std::string& plain, bool encrypt = true)
    {
        // Appends without checking the name, so a second call with the same name leaves two texts.
        config.ConfigTextAssets.push_back({name, PackText(name, plain, encrypt)});
    }
    void LoadAsync(const std::string& path, TableBundleCallback completed) override
    {
        requested.push_back(path);
        // The result is fixed when the load is asked for, not when it completes: changing config
        // or fail later does not reach a load already pending.
        auto result = Load(path);
        auto run = [completed = std::move(completed), result = std::move(result)]() mutable { completed(std::move(result)); };
        if (deferred)
            pending.push_back(std::move(run));
        else
            run();
    }
    TableBundleResult Load(const std::string&) override
    {
        if (fail) return {nullptr, "no such bundle"};
        // Hands out a copy, so a later edit of config does not change a bundle the helper already
        // holds.
        return {std::make_shared<const TableJsonConfig>(config), {}};
    }
    void CompleteAll()
    {
        // The list is moved out before it runs, because a callback may start another load and
        // append to pending during the loop. Such a load waits for the next CompleteAll().
        auto run = std::move(pending);
        pending.clear();
        for (auto& f : run) f();
    }
};

// A main-thread clock the test moves by hand.
class ManualDelays {
public:
    DelayScheduler Scheduler()
    {
        // Captures this object, so it has to outlive each helper that may still schedule.
        // Returning true means the wait was accepted.
        return [this](int ms, std::function<void()> next) {
            m_waiting.emplace(m_now + ms, std::move(next));
            return true;
        };
    }
    // Runs the steps that are due in order of time, including those that a step adds on the way.
    // With waits of 100 ms, Advance(1000) runs a step at 100, which schedules one for 200, and so
    // on in a single call.
    void Advance(int ms)
    {
        const int until = m_now + ms;
        while (!m_waiting.empty() && m_waiting.begin()->first <= until) {
            auto it = m_waiting.begin();
            // The clock stands at the step's own due time while it runs, not at the end of the
            // advance; otherwise the next wait would count from 1000 instead of 100.
            m_now = it->first;
            // Taken out and erased before the call, since the step may add new entries or ask how
            // many are waiting.
            auto next = std::move(it->second);
            m_waiting.erase(it);
            next();
        }
        m_now = until;
    }
    int Now() const { return m_now; }
    std::size_t Waiting() const { return m_waiting.size(); }

private:
    int m_now = 0;
    // Keyed by due time. Steps due at the same moment run in the order they were added.
    std::multimap<int, std::function<void()>> m_waiting;
};

// Records the ids of the events delivered, in order, with the time they came.
class EventLog {
public:
    template <typename E>
    void Listen()
    {
        // The handler captures this log, so the log has to stay at its address while events can
        // still be delivered.
        auto handler = EventHandler<AppEventArgs>([this](const std::any&, AppEventArgs& e) {
            ids.push_back(e.Id());
            // Failure events also leave their message, in a list of their own, so its indexes do
            // not match those of ids.
            if (auto* fail = dynamic_cast<OnTableConfigLoadFailEventArgs*>(&e)) failures.push_back(fail->Message);
        });
        m_handlers.emplace_back(E::EventId, handler);
        FrameworkBoot::Event()->Subscribe(E::EventId, handler);
    }
    // A single framework update hands out the queued events. It passes no elapsed time and does
    // not move ManualDelays.
    void Deliver() { FrameworkBoot::Update(0.0f, 0.0f); }
    int Count(int id) const { return static_cast<int>(std::count(ids.begin(), ids.end(), id)); }

    std::vector<int> ids;
    std::vector<std::string> failures;

private:
    std::vector<std::pair<int, EventHandler<AppEventArgs>>> m_handlers;
};

}  // namespace Quillborne::Framework::TableConfig::Samples
