// The city file (city.json): every field, then the road network.
#include "FuzzSupport.h"

#include "game/world/CityLoader.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    fuzz::Quiet();
    CityData city;
    std::string error;
    if (!ParseCity(std::string(fuzz::Bytes(data, size)), "city.json", city, error) && error.empty()) __builtin_trap();
    return 0;
}
