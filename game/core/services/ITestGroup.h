#pragma once
// The player's test group as the parts that differ by group read it (objects shown only to one
// group). The test-group logic of the start-up provides it while it lives; the default, without
// one, is group "B", the group a player is in until told otherwise.
#include <string>

class ITestGroup {
public:
    virtual ~ITestGroup() = default;
    virtual std::string group() const = 0;
};
