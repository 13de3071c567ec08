#pragma once

#include <stdexcept>

// Any failure of the password store: a value that cannot be deciphered or verified, a store
// file that cannot be read or written. The login windows catch it and show their message.
class AccessError : public std::runtime_error
{
public:
    using std::runtime_error::runtime_error;
};
