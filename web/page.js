// Starts the program on the page, and again after it has ended.
//
// The WebAssembly module is fetched and compiled once; every start instantiates it afresh, so
// "Запустить снова" works with the network gone. The program's own script
// (operator-reliability.js) defines createOperatorReliability; its controls put their
// elements into #desktop.
//
// The same script serves the site and the single file (operator-reliability.html): there the
// module is in the page itself, as base64 in a data block #program-wasm placed before this
// script, and there is no service worker. On the site, once the program has started, a service
// worker is registered that keeps the site's files for a visit without the network.
'use strict';

(function () {
  const embedded = document.getElementById('program-wasm');

  function compileEmbedded() {
    const text = atob(embedded.textContent.trim());
    const bytes = new Uint8Array(text.length);
    for (let i = 0; i < text.length; ++i)
      bytes[i] = text.charCodeAt(i);
    return WebAssembly.compile(bytes);
  }

  function download() {
    return fetch('operator-reliability.wasm', { credentials: 'same-origin' }).then((response) => {
      if (!response.ok)
        throw new Error('operator-reliability.wasm: HTTP ' + response.status);
      return WebAssembly.compileStreaming ? WebAssembly.compileStreaming(response)
                                          : response.arrayBuffer().then((bytes) => WebAssembly.compile(bytes));
    });
  }

  // Asked for at once, while the program's script is still on its way; a failure is reported
  // when the start waits for it.
  const wasm = typeof WebAssembly !== 'object' ? Promise.reject(new Error('no WebAssembly'))
                                               : embedded ? Promise.resolve().then(compileEmbedded) : download();
  wasm.catch(() => {});

  // The site's files kept by a service worker for the next visit, once the page has loaded
  // everything it needs. Only a secure page has service workers; a page opened from a disk, or
  // from another machine over plain HTTP, runs without one.
  function keepForOffline() {
    if (embedded || !window.isSecureContext || !('serviceWorker' in navigator))
      return;
    const register = () => {
      navigator.serviceWorker.register('service-worker.js').catch((error) => {
        console.info('operator-reliability: no copy for offline use:', error.message);
      });
    };
    if (document.readyState === 'complete')
      register();
    else
      window.addEventListener('load', register, { once: true });
  }

  function main() {
    const desktop = document.getElementById('desktop');
    const loading = document.getElementById('loading');
    const failed = document.getElementById('failed');
    const ended = document.getElementById('ended');
    const endedText = document.getElementById('ended-text');
    const restart = document.getElementById('restart');
    let started = false;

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
            if (!started) {
              started = true;
              keepForOffline();
            }
          })).catch(fail);
          return {};
        },
      }).catch(fail);
    }

    restart.addEventListener('click', start);
    start();
  }

  // Deferred, or inline in the single file's head, this runs before the program's script has;
  // DOMContentLoaded comes after it.
  if (document.readyState === 'complete')
    main();
  else
    document.addEventListener('DOMContentLoaded', main);
})();
