// The table loader's stage events, each fired queued with its id as sender, plus the failure
// event that tells a waiting procedure a stage will not finish.
#pragma once

#include "kernel/event/EventArgs.h"

#include <string>

namespace Quillborne::Framework {

class OnTableConfigInitLoadFinishedEventArgs : public AppEventArgsOf<OnTableConfigInitLoadFinishedEventArgs> {
public:
    static OnTableConfigInitLoadFinishedEventArgs* Create() { return AcquireFromPool(); }
    void Clear() override {}
};

class OnTableConfigPreReadFinishEventArgs : public AppEventArgsOf<OnTableConfigPreReadFinishEventArgs> {
public:
    static OnTableConfigPreReadFinishEventArgs* Create() { return AcquireFromPool(); }
    void Clear() override {}
};

class OnTableConfigDelayReadFinishEventArgs : public AppEventArgsOf<OnTableConfigDelayReadFinishEventArgs> {
public:
    static OnTableConfigDelayReadFinishEventArgs* Create() { return AcquireFromPool(); }
    void Clear() override {}
};

class OnTableConfigLanguageConfigReadFinishEventArgs
    : public AppEventArgsOf<OnTableConfigLanguageConfigReadFinishEventArgs> {
public:
    static OnTableConfigLanguageConfigReadFinishEventArgs* Create() { return AcquireFromPool(); }
    void Clear() override {}
};

class OnTableConfigLanguageRelatedConfigsReadFinishEventArgs
    : public AppEventArgsOf<OnTableConfigLanguageRelatedConfigsReadFinishEventArgs> {
public:
    static OnTableConfigLanguageRelatedConfigsReadFinishEventArgs* Create() { return AcquireFromPool(); }
    void Clear() override {}
};

// The stage that failed; its own finish event does not follow.
enum class TableLoadStage { InitLoad, PreRead, DelayRead, LanguageTableRead, LanguageRelatedRead, SingleLoad };

const char* ToString(TableLoadStage stage);

class OnTableConfigLoadFailEventArgs : public AppEventArgsOf<OnTableConfigLoadFailEventArgs> {
public:
    static OnTableConfigLoadFailEventArgs* Create(TableLoadStage stage, std::string tableName, std::string message)
    {
        auto* e = AcquireFromPool();
        e->Stage = stage;
        e->TableName = std::move(tableName);
        e->Message = std::move(message);
        return e;
    }
    void Clear() override
    {
        Stage = TableLoadStage::InitLoad;
        TableName.clear();
        Message.clear();
    }

    TableLoadStage Stage = TableLoadStage::InitLoad;
    // The table being read when it failed; empty for the bundle asset itself.
    std::string TableName;
    std::string Message;
};

}  // namespace Quillborne::Framework
