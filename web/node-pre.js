// The node build reads the real file system (NODERAWFS); its fonts are
// wherever KLONDIKE_FONTS points (tools/web/run-node.sh sets it).
Module.preRun = Module.preRun || [];
Module.preRun.push(function () {
  if (process.env.KLONDIKE_FONTS) ENV.KLONDIKE_FONTS = process.env.KLONDIKE_FONTS;
});
