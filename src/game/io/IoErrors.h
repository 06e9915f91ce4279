#pragma once
#include <stdexcept>
#include <string>

namespace Game::Scripts::IO {

// A bad argument: what() is the message, parameter() the argument's name.
class ArgumentError : public std::invalid_argument {
public:
    ArgumentError(std::string parameter, const std::string& message)
        : std::invalid_argument(message), m_parameter(std::move(parameter)) {}
    const std::string& parameter() const { return m_parameter; }

private:
    std::string m_parameter;
};

class FileNotFoundError : public std::runtime_error {
public:
    explicit FileNotFoundError(const std::string& path) : std::runtime_error("File not found: " + path) {}
};

class KeyNotFoundError : public std::runtime_error {
public:
    explicit KeyNotFoundError(const std::string& key) : std::runtime_error("Key not found: " + key) {}
};

// Bytes or a path of the wrong shape.
class InvalidDataError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

class FormatError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

}  // namespace Game::Scripts::IO
