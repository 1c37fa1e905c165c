#pragma once
// Every test folder builds one executable; each test class in it registers
// itself with HL_TEST(Class) and the shared main runs them all.
#include <QObject>

#include <functional>

namespace TestRegistry {
int add(const char *name, std::function<QObject *()> make);
}

#define HL_TEST(Class) static const int hl_registered_##Class = TestRegistry::add(#Class, [] { return new Class; });
