// The development server: `dev_server [--port N] [--data FILE]`. Listens on 127.0.0.1 only and keeps its data in
// FILE (dev_server.sqlite in the working folder when not given). E-mail codes are printed here.
#include <cstdlib>
#include <exception>
#include <iostream>
#include <string>
#include <string_view>

#include "dev_server.h"

int main(int argc, char** argv) {
  kelvaro::dev::DevServerOptions options;
  for (int i = 1; i < argc; ++i) {
    const std::string_view argument = argv[i];
    const bool hasValue = i + 1 < argc;
    if (argument == "--port" && hasValue) {
      options.port = std::atoi(argv[++i]);
    } else if (argument == "--data" && hasValue) {
      options.dataFile = argv[++i];
    } else if (argument == "--host" && hasValue) {
      options.host = argv[++i];
    } else {
      std::cerr << "usage: dev_server [--port N] [--data FILE] [--host LOOPBACK-ADDRESS]\n";
      return 2;
    }
  }
  try {
    kelvaro::dev::DevServer server(options);
    server.start();
    std::cout << "Serving " << server.baseUrl() << " with data in " << options.dataFile << std::endl;
    server.run();
  } catch (const std::exception& error) {
    std::cerr << error.what() << "\n";
    return 1;
  }
  return 0;
}
