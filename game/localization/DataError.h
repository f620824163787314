#pragma once
#include <stdexcept>

namespace Vantrel {

// A localization file or resource that cannot be read or written. The message names the file and
// the place, never the stored texts (one of the files holds the service key).
class DataError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

} // namespace Vantrel
