#pragma once

#include <QString>
#include <stdexcept>

// A failed database call. Number and Description are what the windows show in their
// error boxes ("Error : " number, line break, description).
class DbError : public std::runtime_error {
public:
    // The provider's general failure; a missing database file reports this number.
    static constexpr int GeneralFailure = -2147467259;

    DbError(int number, const QString& description)
        : std::runtime_error(description.toStdString()), Number(number), Description(description) {}

    int Number;
    QString Description;
};
