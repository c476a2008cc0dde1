// Hosts the driver on its test page: starts it with the page as its screen, and gives whoever
// drives the page (a test harness through puppeteer) `operatorReliabilityDriver`:
//
//   answer(line)      a promise of the driver's answer to one line of a script
//   transcribe(line)  the same, as a golden transcript holds it: "> line", then the answer
//   end()             the end of the script
//
// What only the browser can do for the program, the harness does and the page asks it to: a
// key pressed on the keyboard (window.operatorReliabilityPress(code, control, shift)), the mouse
// moved to a point of the viewport (window.operatorReliabilityPoint(x, y)), what the
// accessibility tree says of an element (window.operatorReliabilityAccessible(id)) and the page
// printed to a PDF file with the print media (window.operatorReliabilityPrint(), the file's
// bytes as base64), functions the harness puts on the page, returning promises.
'use strict';

createOperatorReliabilityDriver({
  host: document.getElementById('desktop'),
  // The driver's name, from which the error boxes' caption comes, as on the desktop.
  thisProgram: 'operator-reliability-driver',
  automationHost: {
    press: (code, control, shift) => window.operatorReliabilityPress(code, control, shift),
    point: (x, y) => window.operatorReliabilityPoint(x, y),
    accessible: (id) => window.operatorReliabilityAccessible(id),
    print: () => window.operatorReliabilityPrint(),
  },
}).then((driver) => {
  window.operatorReliabilityDriver = {
    answer: (line) => driver.ccall('DriverAnswer', 'string', ['string'], [line], { async: true }),
    transcribe: (line) => driver.ccall('DriverTranscribe', 'string', ['string'], [line], { async: true }),
    end: () => driver.ccall('DriverEnd', null, [], []),
  };
  document.documentElement.dataset.driver = 'ready';
}).catch((error) => {
  console.error('operator-reliability-driver:', error);
  document.documentElement.dataset.driver = 'failed';
});
