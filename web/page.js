// Starts the program on the page, and again after it has ended.
//
// The WebAssembly module is fetched and compiled once; every start instantiates it afresh, so
// "Запустить снова" works with the network gone. The program's own script
// (operator-reliability.js) defines createOperatorReliability; its controls put their
// elements into #desktop.
'use strict';

(function () {
  const desktop = document.getElementById('desktop');
  const loading = document.getElementById('loading');
  const failed = document.getElementById('failed');
  const ended = document.getElementById('ended');
  const endedText = document.getElementById('ended-text');
  const restart = document.getElementById('restart');

  // The program could not be loaded or instantiated: nothing to start again.
  function fail(reason) {
    console.error('operator-reliability:', reason);
    loading.hidden = true;
    ended.hidden = true;
    failed.hidden = false;
  }

  // The program has ended, by its exit command or by a fault of its own; its windows and boxes
  // leave the page with it.
  function end(how) {
    for (const left of desktop.querySelectorAll('.form, dialog'))
      left.remove();
    endedText.textContent = endedText.dataset[how];
    ended.hidden = false;
    restart.focus();
  }

  if (typeof WebAssembly !== 'object' || typeof createOperatorReliability !== 'function') {
    fail('no WebAssembly, or the program script did not load');
    return;
  }

  const wasm = fetch('operator-reliability.wasm', { credentials: 'same-origin' }).then((response) => {
    if (!response.ok)
      throw new Error('operator-reliability.wasm: HTTP ' + response.status);
    return WebAssembly.compileStreaming ? WebAssembly.compileStreaming(response)
                                        : response.arrayBuffer().then((bytes) => WebAssembly.compile(bytes));
  });

  function start() {
    ended.hidden = true;
    createOperatorReliability({
      host: desktop,
      // The executable's name, from which the application's title is derived.
      thisProgram: 'operator-reliability',
      onProgramEnd() {
        end('ended');
      },
      // Only a fault the program does not catch gets here: it ends, and can start again.
      onAbort(reason) {
        console.error('operator-reliability:', reason);
        end('aborted');
      },
      instantiateWasm(imports, receiveInstance) {
        wasm.then((module) => WebAssembly.instantiate(module, imports).then((instance) => {
          loading.hidden = true;
          receiveInstance(instance, module);
        })).catch(fail);
        return {};
      },
    }).catch(fail);
  }

  restart.addEventListener('click', start);
  start();
})();
