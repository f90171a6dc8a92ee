// The level server's requests answered from a folder of records: one function for every place that serves
// them (the editor's own level store in the data folder, the local test server), so the protocol has one
// implementation.
//
//   levelstore::LevelRecords records(folder);
//   std::string reply = levelstore::answer(records, levelstore::parseForm(body));
//
// Requests are form fields: "_f" names the function ("level/add" with "n", "d", "t"; "level/delete" with
// "n", "t"; "level/rename" with "o", "n", "t"; "level/loadAll"); "t" is "1" for a tile, "0" for a segment.
// The reply is {"fR": {"m": <result>}}; "level/loadAll" adds "t" and "s", each mapping every record name to
// its record text. Access (the token) is the server's own business, checked before this is asked.
#pragma once

#include "editor/level_store/level_records.h"

#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace levelstore {

using Fields = std::vector<std::pair<std::string, std::string>>;

// application/x-www-form-urlencoded name=value pairs, in the order sent.
Fields parseForm(std::string_view body);
// The first value of the field; null when there is none.
const std::string* field(const Fields& fields, std::string_view name);

struct Answer {
    std::string reply; // the JSON reply
    // Record files the download left out because they cannot be read ("segments/x.json").
    std::vector<std::string> damaged;
};
Answer answerRequest(LevelRecords& records, const Fields& form);
inline std::string answer(LevelRecords& records, const Fields& form) {
    return answerRequest(records, form).reply;
}

} // namespace levelstore
