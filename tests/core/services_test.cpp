/*
 * Checks the process-wide registry of services: putting an instance hands back the one registered
 * for its type and initialises it unless that has already happened. The registry outlives a single
 * test, so the fixture empties it after each one.
 */
#include "core/services/services.h"

#include <gtest/gtest.h>

namespace kelvaro {
namespace {

class Counter : public AppService {
public:
  explicit Counter(int* inits) : inits_(inits) {}

  /// What a service that makes itself ready before it is put has done.
  void initialise() { onInit(); }

protected:
  void onInit() override {
    // The base call must stay: for an instance that ran this before it was put, nothing else here
    // could tell the registry that it is ready.
    AppService::onInit();
    ++*inits_;
  }

private:
  // The count belongs to the test, so it can be read without touching an instance that was handed
  // over.
  int* inits_;
};

class Unregistered : public AppService {};

class Registry : public testing::Test {
protected:
  ~Registry() override { Services::clear(); }
};

TEST_F(Registry, TheFirstInstanceOfATypeWinsAndIsInitialisedOnce) {
  int firstInits = 0;
  int secondInits = 0;
  Counter& first = Services::put(std::make_unique<Counter>(&firstInits));
  Counter& again = Services::put(std::make_unique<Counter>(&secondInits));

  EXPECT_EQ(&again, &first);
  EXPECT_EQ(&Services::find<Counter>(), &first);
  EXPECT_TRUE(first.initialized());
  EXPECT_EQ(firstInits, 1);
  EXPECT_EQ(secondInits, 0);
}

TEST_F(Registry, AnInstanceThatIsAlreadyInitialisedIsNotInitialisedAgain) {
  int inits = 0;
  auto ready = std::make_unique<Counter>(&inits);
  ready->initialise();
  Services::put(std::move(ready));
  EXPECT_EQ(inits, 1);
}

TEST_F(Registry, FindingATypeNeverPutNamesIt) {
  EXPECT_EQ(Services::maybeFind<Unregistered>(), nullptr);
  EXPECT_FALSE(Services::isRegistered<Unregistered>());
  try {
    Services::find<Unregistered>();
    FAIL();
  } catch (const std::logic_error& error) {
    // The text carries the bare class name, without its namespaces.
    EXPECT_STREQ(error.what(),
                 "Unregistered is not registered. Register it with Services.put<Unregistered>(...) during app "
                 "start-up before anything reads it.");
  }
}

}  // namespace
}  // namespace kelvaro
