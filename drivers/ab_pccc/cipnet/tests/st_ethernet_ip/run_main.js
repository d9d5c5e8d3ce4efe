// Runs a client script's async main with the command line's arguments: exit status 0 once it
// is done, or the error on the error stream and status 1.
'use strict';

module.exports = function runMain(main) {
  main(process.argv.slice(2)).then(
    () => process.exit(0),
    (error) => {
      console.error(error && error.stack ? error.stack : error);
      process.exit(1);
    });
};
