// A row of a configuration table: typed fields read from one JSON line, keyed by an integer id.
#pragma once

#include "services/json/JsonFields.h"

namespace Quillborne::Framework::TableConfig {

class ITableConfig {
public:
    virtual ~ITableConfig() = default;

    virtual int Id() const = 0;
    virtual void Id(int id) = 0;
    // Called once on every row right after it has been parsed; a row may derive values here.
    virtual void Reset() = 0;
};

// The usual base of a row class: holds the id under the JSON member "Id". A row lists its own
// members after it: Json::Fields(TableConfigRow::JsonFields, Json::Field("Key", &MyRow::Key)).
class TableConfigRow : public ITableConfig {
public:
    int Id() const override { return m_Id; }
    void Id(int id) override { m_Id = id; }
    void Reset() override {}

    int m_Id = 0;
    static constexpr auto JsonFields = Json::Fields(Json::Field("Id", &TableConfigRow::m_Id));
};

}  // namespace Quillborne::Framework::TableConfig
