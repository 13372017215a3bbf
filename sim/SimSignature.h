// The simulator's own signature check and strict query decoding. Nothing here is shared with
// the client: the server side recomputes the signature from what arrived on the wire.
#pragma once

#include <map>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace Quillborne::Sim {

using QueryPairs = std::vector<std::pair<std::string, std::string>>;

// MD5 of `text` as 32 upper-case hex digits.
std::string Md5UpperHex(std::string_view text);

// MD5 (32 upper-case hex digits) of every key immediately followed by its value, keys in byte
// order, "app_sign" left out, then the secret.
std::string SignatureOf(const std::map<std::string, std::string>& params, std::string_view secret);

// Strict percent-decoding of one query component: "%XX" with two hex digits, nothing else
// after a "%"; a "+" stays a "+". False with a reason on a bad escape.
bool PercentDecode(std::string_view text, std::string& out, std::string& error);

// Splits "k=v&k2=v2" and decodes each side. An empty query gives no pairs; a part without "="
// is a key with an empty value; an empty key is an error.
bool DecodeQuery(std::string_view query, QueryPairs& out, std::string& error);

// The decoded pairs by key. A key given twice keeps its first value and is named in `repeated`
// (the first such key; left empty when there is none).
std::map<std::string, std::string> ParamsOf(QueryPairs pairs, std::string& repeated);

// The server's whole check of a raw query: strict decoding, no repeated key, an app_sign that
// equals SignatureOf the other pairs. False with the reason.
bool VerifyQuerySignature(std::string_view rawQuery, std::string_view secret, std::string& error);

}  // namespace Quillborne::Sim
